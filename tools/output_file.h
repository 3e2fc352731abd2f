// output_file.h - how the C++ tools write an output file: into `PATH.tmp` beside it, renamed
// over PATH only once every byte is written, so a failed or interrupted run leaves the old file
// or none, never half of one (docs/HACKING.md).
#pragma once

#include <cstdio>
#include <string>
#include <utility>

class OutputFile {
public:
    explicit OutputFile(std::string path)
        : path_(std::move(path)),
          temporary_(path_ + ".tmp"),
          file_(std::fopen(temporary_.c_str(), "wb")) {}
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() {
        if (file_ != nullptr) std::fclose(file_);
        if (!committed_) std::remove(temporary_.c_str());
    }

    // The open temporary file, or null when it could not be created.
    std::FILE* get() const { return file_; }

    // Closes the file and puts it in place; false (and nothing in place) on any write error.
    bool commit() {
        if (file_ == nullptr) return false;
        const bool written = std::ferror(file_) == 0;
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        committed_ = written && closed && std::rename(temporary_.c_str(), path_.c_str()) == 0;
        return committed_;
    }

private:
    std::string path_;
    std::string temporary_;
    std::FILE* file_;
    bool committed_ = false;
};
