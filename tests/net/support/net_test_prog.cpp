// Helper-program runs of the network tests on POSIX systems: a shell pipe with the program's
// standard input at end of file, its output and its exit status.
#include <sys/wait.h>

#include <cstdio>

#include "support/net_test_util.h"

namespace qrtest {

ProgResult RunProg(const std::string& program, const std::vector<std::string>& args) {
  std::string cmd = "'" + program + "'";
  for (const auto& a : args) cmd += " '" + a + "'";
  cmd += " </dev/null 2>/dev/null";
  ProgResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = pclose(p);
  if (status != -1 && WIFEXITED(status)) r.exitStatus = WEXITSTATUS(status);
  return r;
}

}  // namespace qrtest
