// A temporary folder for a test, removed with everything in it afterwards.
#pragma once

#include <string>

class temp_dir {
public:
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir &) = delete;
    temp_dir &operator=(const temp_dir &) = delete;

    const std::string &path() const { return path_; }
    // Writes a file (relative to the folder) and returns its full path.
    std::string write(const std::string &name, const std::string &bytes) const;
    std::string operator/(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
