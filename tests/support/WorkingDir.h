#pragma once

#include <string>

namespace kq::test {

// Makes `folder` the process's working directory; the former one comes back at destruction.
// For code that reads files relative to the working directory.
class WorkingDir {
public:
    explicit WorkingDir(const std::string& folder);
    ~WorkingDir();
    WorkingDir(const WorkingDir&) = delete;
    WorkingDir& operator=(const WorkingDir&) = delete;

private:
    std::string saved_;
};

}  // namespace kq::test
