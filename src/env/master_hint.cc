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
  std::string hint = s.platform.MasterHint();
  if (hint.empty()) {
    std::string script = s.platform.IntegrationScript();
    if (script.empty()) script = "vesk.sh";
    hint = "to store results, source " + script + " or set VESK_MASTER; -n/-p print";
  }
  s.messages.WriteParagraph(s.messages.Console(), name + ": Hint: " + hint);
  return true;
}

}  // namespace vesk
