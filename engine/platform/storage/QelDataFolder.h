#pragma once
// Logical names and path modes: how a name such as "Planet_Select.osb" in mode
// 2 becomes the real file path. Data files lie flat in the data root under the
// hex MD5 of their logical path; files beside the executable keep their names.
#include <string>

#include "engine/core/text/QelString.h"

// Path modes.
enum : int {
  kQelPathAbsolute = 0,  // the name itself
  kQelPathProgram = 1,   // program folder + "/" + name
  kQelPathPlatform = 2,  // data root + "/" + md5("Win/" + name)
  kQelPathShared = 3,    // data root + "/" + md5(name)
  kQelPathWritable = 4,  // writable folder + "/" + name (saves; nothing beside the program)
};

// Everything path resolution reads. The engine keeps one, set at start-up; the
// data tools build their own to write a data folder anywhere.
struct QelDataPathContext {
  std::string programFolder;  // stored root form
  std::string dataRoot;       // stored root form
  std::string writableFolder; // where the game writes its files; empty: nowhere
  std::string platformName = "Win";
  bool patchSwitch = false;
};

// Start-up names and roots of the running engine. Set once before any file is
// opened, read by any thread afterwards.
namespace QelDataFolder {
void setStartNames(const char* dataName, const char* platformName, const char* suffix = "Hash");
const std::string& dataName();
const std::string& folderSuffix();
void setProgramFolder(const std::string& systemPath);
void setDataRoot(const std::string& storedRoot);
void setPatchSwitch(bool on);
void setWritableFolder(const std::string& systemPath);
const QelDataPathContext& context();
}  // namespace QelDataFolder

// Chooses the data root: <base>/<Data><Hash>, where base is the current folder
// when that folder holds <Data><Hash>, else the executable's folder. Both are
// system paths; the result is in stored root form.
std::string chooseDataRoot(const std::string& currentFolder, const std::string& programFolder);

// Stored roots keep a drive as their first folder (C:\X is /C/X). Paths here
// have no drives, so both directions leave the text as it is.
std::string setFolderFromSystemPath(const std::string& systemPath);
std::string qelSystemPathFromStoredRoot(const std::string& storedPath);

// 32 lower-case hex digits of the MD5 of the text's bytes (an engine string's
// stored length, no terminator), stored in `out`.
void makeHashedFileName(QelString& text, QelString& out);
// The same for a plain text.
std::string makeHashedFileName(const std::string& text);

// The real path of `name` in `mode`, or an empty text when the name cannot be
// resolved (unknown mode, or an "Addon:" name that is malformed or whose add-on
// number is not all digits, which would lead out of the data folders).
std::string qelResolveDataPath(const QelDataPathContext& ctx, const std::string& name, int mode);
// The same with the engine's own context.
std::string qelResolveDataPath(const std::string& name, int mode);

// The text after the last '/' or ':' (the whole text when there is neither).
std::string extractFileName(const std::string& path);
// The text after the last '.' (the whole text when there is none).
std::string extractFileExtension(const std::string& path);
// The text up to and including the last '/' or ':' (empty when there is neither).
std::string extractFolderPath(const std::string& path);
