#include "Mic.Reader.h"

void TMicReader::Start(TMicDataProc) {}

void TMicReader::Stop() {}
