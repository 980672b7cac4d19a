#pragma once
// The cloud service as a walk speaks to it: a line server that greets every
// connection with its connection ID and answers each request line, in order,
// through the walk's own script. A timer on the UI loop drives it, since the
// line server reports there; destroy it while that loop still exists.

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CloudLineServer.h"

class TScriptedCloud {
 public:
  // Returns the reply line to a request line (without CR LF), or nullopt
  // when the script has no answer: the line is then kept as unanswered.
  using TScript = std::function<std::optional<std::string>(const std::string& line)>;

  // Without `timer`, only the case's calls of Serve answer: the client then
  // waits for the service wherever the case does not serve it.
  TScriptedCloud(std::string connection, TScript script, bool timer = true)
      : FConnectionID(std::move(connection)), FScript(std::move(script)) {
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Serve(); });
    if (timer) FTimer.start(10);
  }
  TScriptedCloud(const TScriptedCloud&) = delete;
  TScriptedCloud& operator=(const TScriptedCloud&) = delete;

  uint16_t Port() const { return FServer.Port(); }
  // Answers every line that has arrived since the last call; the timer calls
  // it, and a case before it reads the requests it is waiting for.
  void Serve() {
    if (FServer.Accepted != FConnection) {
      FConnection = FServer.Accepted;
      FRead = 0;
      Reply("c2 " + FConnectionID);
    }
    const std::vector<std::string> lines = FServer.Lines();
    for (; FRead < lines.size(); ++FRead) {
      FRequests.push_back(lines[FRead]);
      if (const std::optional<std::string> reply = FScript(lines[FRead]))
        Reply(*reply);
      else
        FUnanswered.push_back(lines[FRead]);
    }
  }
  // Sends a line the script did not give as a reply (an answer given later).
  void Reply(const std::string& line) { FServer.Send(line + "\r\n"); }
  // Every request line of every connection so far.
  const std::vector<std::string>& Requests() const { return FRequests; }
  const std::vector<std::string>& Unanswered() const { return FUnanswered; }
  // How many request lines start with the command `word`.
  long Count(const std::string& word) const {
    return std::count_if(FRequests.begin(), FRequests.end(),
                         [&](const std::string& line) { return Word(line) == word; });
  }

  static std::string Word(const std::string& line) { return line.substr(0, line.find(' ')); }
  static std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ' ');) fields.push_back(field);
    return fields;
  }

 private:
  std::string FConnectionID;
  TScript FScript;
  TLineServer FServer;
  QTimer FTimer;
  int FConnection = 0;
  size_t FRead = 0;
  std::vector<std::string> FRequests;
  std::vector<std::string> FUnanswered;
};
