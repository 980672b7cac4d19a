/*
 * Tests SHA-1 hex digests, the reading of RSA public keys and the check of RSA signatures made
 * over the hex text of a digest. The fixture has the openssl tool leave keys and signatures as
 * files in one temporary folder shared by the suite. The tests read those files, damage or swap
 * them, and compare the error raised. A signature that starts with a zero byte is a matter of
 * chance, so it is searched for through the OpenSSL library.
 */
#include "Crypto.Sign.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Lib.Exceptions.h"
#include "TempFolder.h"
#include "TestBytes.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

// Keys and signatures made by the openssl command-line tool, once for the suite,
// in a temporary folder.
class SignCheck : public ::testing::Test {
 protected:
  // Order matters: the text files come first, then the keys, then the signatures, because later
  // commands read files left by earlier ones. The digest is 40 hex characters, cut into halves of
  // 20 so that each can be signed by itself.
  static void SetUpTestSuite() {
    FFolder = MakeTempFolder("zt_sign");
    const std::string digest = SHA1HexDigest(BytesOf(kData));
    std::string upper = digest;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    Write("data.txt", BytesOf(kData));
    Write("digest.txt", BytesOf(digest));
    Write("upper.txt", BytesOf(upper));
    Write("first.txt", BytesOf(digest.substr(0, 20)));
    Write("second.txt", BytesOf(digest.substr(20)));

    // A 1024-bit key makes 128-byte signatures, and the padding takes at least 11 bytes, so one
    // block holds up to 117 bytes of text; the 40-character digest fits.
    OpenSSL({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:1024", "-out", "private.pem"});
    OpenSSL({"pkey", "-in", "private.pem", "-pubout", "-out", "public.pem"});
    OpenSSL({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:1024", "-out", "other.pem"});
    OpenSSL({"pkey", "-in", "other.pem", "-pubout", "-out", "other-public.pem"});
    // The certificate holds the same public key as public.pem, so its refusal comes from the kind
    // of PEM file and not from a wrong key.
    OpenSSL({"req", "-x509", "-new", "-key", "private.pem", "-subj", "/CN=zentalor", "-days", "1", "-out",
             "certificate.pem"});
    OpenSSL({"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", "ec.pem"});
    OpenSSL({"pkey", "-in", "ec.pem", "-pubout", "-out", "ec-public.pem"});
    // Private-key encryption with block-type-1 padding of the text given, no digest header.
    for (const char* name : {"digest", "upper", "first", "second"})
      OpenSSL({"pkeyutl", "-sign", "-inkey", "private.pem", "-in", std::string(name) + ".txt", "-out",
               std::string(name) + ".sig"});
    // The usual PKCS #1 signature: a DigestInfo over the raw 20-byte digest.
    OpenSSL({"dgst", "-sha1", "-sign", "private.pem", "-out", "standard.sig", "data.txt"});
  }
  static void TearDownTestSuite() { fs::remove_all(FFolder); }

  // Runs one command and waits for it to end, so that the next one finds its output files
  // complete. It must return void, as the ASSERT macros leave the function with a plain return.
  static void OpenSSL(const std::vector<std::string>& arguments) {
    std::vector<std::string> all{"openssl"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `all`, which must neither grow nor go away until the
    // spawn; the list has to end with a null pointer.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The tool runs in the fixture folder, so every file name above is relative to it.
    posix_spawn_file_actions_addchdir_np(&actions, FFolder.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "openssl", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0) << "cannot start openssl";
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "openssl " << arguments[0] << " failed";
  }

  static std::string Path(const std::string& name) { return (FFolder / name).string(); }
  static void Write(const std::string& name, const TBytes& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a command reads the file.
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  static TBytes Read(const std::string& name) {
    std::ifstream file(Path(name), std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(file), {});
  }

  // The message CheckSign raises, or "" when it accepts.
  static std::string CheckMessage(const TBytes& data, const TBytes& sign, const std::string& keyFile) {
    try {
      VerifySignature(data, sign, Path(keyFile));
      return "";
    } catch (const Exception& e) {
      return e.Message();
    }
  }

  // Data whose signature by private.pem starts with a zero byte (one in 256 does),
  // and that signature.
  static std::pair<TBytes, TBytes> SignedWithLeadingZero() {
    const TBytes pem = Read("private.pem");
    // The BIO reads straight from `pem` without a copy, so `pem` has to outlive it.
    BIO* bio = BIO_new_mem_buf(pem.data(), int(pem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(key, nullptr);
    EVP_PKEY_sign_init(context);
    // No digest type is set, so the padding goes around the hex text itself with no DigestInfo, as
    // in digest.sig.
    EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING);
    std::pair<TBytes, TBytes> result;
    // This padding is not random: one text always gives the same signature, so each try needs new
    // data. If no try fits, the pair stays empty and the test stops on that.
    for (int n = 0; n < 100'000; ++n) {
      const TBytes data = BytesOf("{\"n\":" + std::to_string(n) + "}");
      const std::string digest = SHA1HexDigest(data);
      TBytes sign(size_t(EVP_PKEY_get_size(key)));
      // Goes in as the room available and comes back as the length written, so it is set anew for
      // each signature.
      size_t size = sign.size();
      EVP_PKEY_sign(context, sign.data(), &size, reinterpret_cast<const uint8_t*>(digest.data()),
                    digest.size());
      if (size == sign.size() && sign[0] == 0) {
        result = {data, sign};
        break;
      }
    }
    EVP_PKEY_CTX_free(context);
    EVP_PKEY_free(key);
    return result;
  }

  static constexpr const char* kData = R"({"method":"transfer","amount":"1.5"})";
  static inline fs::path FFolder;
};

}  // namespace

// The 56-byte text needs a second block: with the 0x80 byte and the 8-byte length it comes to 65
// bytes, one more than a block holds.
TEST(Sha1HexDigest, StandardVectors) {
  EXPECT_EQ(SHA1HexDigest({}), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(SHA1HexDigest(BytesOf("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(SHA1HexDigest(BytesOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
}

TEST_F(SignCheck, Signatures) {
  const TBytes data = BytesOf(kData);
  TBytes tampered = Read("digest.sig");
  tampered[10] ^= 1;
  TBytes twoChunks = Read("first.sig");
  const TBytes second = Read("second.sig");
  twoChunks.insert(twoChunks.end(), second.begin(), second.end());
  TBytes truncated = Read("digest.sig");
  truncated.pop_back();
  // Dropping or adding the front zero leaves the number unchanged but makes 127 or 129 bytes out
  // of 128, so a check of the value alone would accept both.
  const auto [zeroData, zeroFirst] = SignedWithLeadingZero();
  ASSERT_FALSE(zeroFirst.empty());
  const TBytes zeroDropped(zeroFirst.begin() + 1, zeroFirst.end());
  TBytes zeroAdded = zeroFirst;
  zeroAdded.insert(zeroAdded.begin(), 0);

  const struct {
    const char* what;
    TBytes data;
    TBytes sign;
    const char* keyFile;
    const char* message;
  } cases[] = {
      {"valid", data, Read("digest.sig"), "public.pem", ""},
      {"starting with a zero byte", zeroData, zeroFirst, "public.pem", ""},
      // A signature has one byte form: one block of the key's size.
      {"its leading zero byte dropped", zeroData, zeroDropped, "public.pem", "invalid sign"},
      {"a zero byte added in front", zeroData, zeroAdded, "public.pem", "invalid sign"},
      {"the text signed in two key-sized chunks", data, twoChunks, "public.pem", "invalid sign"},
      {"other data", BytesOf("{}"), Read("digest.sig"), "public.pem", "invalid sign"},
      {"other key", data, Read("digest.sig"), "other-public.pem", "invalid sign"},
      {"standard signature over the raw digest", data, Read("standard.sig"), "public.pem", "invalid sign"},
      {"upper-case hex digest", data, Read("upper.sig"), "public.pem", "invalid sign"},
      {"tampered", data, tampered, "public.pem", "invalid sign"},
      {"truncated", data, truncated, "public.pem", "invalid sign"},
      {"one chunk missing", data, Read("first.sig"), "public.pem", "invalid sign"},
      {"empty", data, {}, "public.pem", "invalid sign"},
      {"private key as key file", data, Read("digest.sig"), "private.pem", "unable read public key"},
      {"certificate as key file", data, Read("digest.sig"), "certificate.pem", "unable read public key"},
      {"key that is not RSA", data, Read("digest.sig"), "ec-public.pem", "unable read public key"},
      {"not PEM at all", data, Read("digest.sig"), "data.txt", "unable read public key"},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckMessage(c.data, c.sign, c.keyFile), c.message) << c.what;
}

TEST_F(SignCheck, KeyErrorsKeepTheLibraryCode) {
  try {
    ReadPublicKey(Read("private.pem"));
    FAIL() << "a private key was read as a public key";
  } catch (const EOpenSSLError& e) {
    EXPECT_EQ(e.Message(), "unable read public key");
    EXPECT_NE(e.ErrorCode(), 0u);
  }
  EXPECT_THROW(ReadPublicKey({}), EOpenSSLError);
}

TEST_F(SignCheck, OpensSignatureToSignedText) {
  const TBytes pem = Read("public.pem");
  // Opening gives back whatever was padded, without judging it: 40 characters here, and 35 bytes
  // for the standard signature, of which 15 are the header and 20 the raw digest.
  EXPECT_EQ(RSAPublicDecrypt(Read("digest.sig"), pem), Read("digest.txt"));
  EXPECT_EQ(RSAPublicDecrypt(Read("standard.sig"), pem).size(), 35u);  // DigestInfo + SHA-1
  // Empty and damaged signatures both give an empty result instead of an exception, so a caller
  // has to look for emptiness.
  EXPECT_TRUE(RSAPublicDecrypt({}, pem).empty());
  TBytes tampered = Read("digest.sig");
  tampered[0] ^= 0x40;
  EXPECT_TRUE(RSAPublicDecrypt(tampered, pem).empty());
}

TEST_F(SignCheck, MissingKeyFileIsAFileError) {
  EXPECT_THROW(VerifySignature(BytesOf(kData), Read("digest.sig"), Path("absent.pem")), EInOutError);
}
