#pragma once

#include <string>
#include <vector>

// A fresh folder below /tmp for one test, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    // path()/name
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    // Writes a file below the folder (its folders made), returns its path.
    std::string write(const std::string& name, const std::string& bytes) const;

private:
    std::string m_path;
};

// The whole file, "" when it cannot be read.
std::string readFileBytes(const std::string& path);
// The target of a symbolic link, "" when it is none.
std::string linkTarget(const std::string& path);
// The text's lines, without their line ends.
std::vector<std::string> textLines(const std::string& text);
