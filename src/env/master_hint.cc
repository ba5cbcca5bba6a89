#include "env/master_hint.h"

#include <string>

#include "core/session.h"
#include "env/master_environment.h"

namespace vesk {

bool HintAtMissingMaster(Session& s) {
  if (MasterEnvironmentSize(s.platform) != 0) return false;
  const std::string& name = s.messages.ProgramName();
  s.messages.SetHangingIndent(static_cast<int>(name.size()) + 8);
  // The hint names the shell integration installed with this program, so
  // that the line it asks for can be copied as it stands.
  std::string script = s.platform.IntegrationScript();
  if (script.empty()) script = "vesk.sh";
  s.messages.WriteParagraph(
      s.messages.Console(),
      name + ": Hint: to store results, source " + script + " or set VESK_MASTER; -n/-p print");
  return true;
}

}  // namespace vesk
