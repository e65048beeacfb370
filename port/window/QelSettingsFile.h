#pragma once
// A small key=value settings file standing in for the per-user registry key:
// $XDG_CONFIG_HOME (default ~/.config)/<maker>/<program>/settings.ini.
#include <cstdint>
#include <map>
#include <string>

class QelSettingsFile {
 public:
  // The folder of the key "Software\<maker>\<program>".
  static std::string folderFor(const std::string& maker, const std::string& program);
  // The folder of the files the game writes (its saves):
  // $XDG_DATA_HOME (default ~/.local/share)/<maker>/<program>.
  static std::string dataFolderFor(const std::string& maker, const std::string& program);

  explicit QelSettingsFile(std::string folder);

  // False when the file is missing or unreadable; malformed lines are skipped.
  bool load();
  // Takes the values of a file's text: one key=value a line, blanks around
  // both trimmed, lines without '=' or with an empty or '#' key skipped.
  void parse(const std::string& text);
  // Writes through a temporary file and a rename, so a failed save never
  // leaves a half-written file. False on any error.
  bool save() const;

  // A missing or non-numeric value leaves `value` unchanged.
  bool getInt(const std::string& key, int32_t& value) const;
  void setInt(const std::string& key, int32_t value);
  const std::string& path() const { return mPath; }

 private:
  std::string mFolder;
  std::string mPath;
  std::map<std::string, std::string> mValues;
};
