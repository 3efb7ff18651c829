#include "platform/CopyFile.h"

#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace diradev {

bool CopyFile(const std::string& source, const std::string& target, bool failIfExists) {
    struct stat src;
    if (stat(source.c_str(), &src) != 0 || !S_ISREG(src.st_mode))
        return false;
    if (failIfExists && FileExists(target))
        return false;
    bool created = false;
    try {
        std::string bytes = ReadFile(source);
        struct stat old;
        bool existed = stat(target.c_str(), &old) == 0;
        // A new target is made first with the source's mode; the atomic write keeps it.
        if (!existed) {
            int fd =
                open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, src.st_mode & 0777);
            if (fd < 0)
                return false;
            close(fd);
            created = true;
        }
        WriteFileAtomic(target, bytes);
        if (existed)
            chmod(target.c_str(), src.st_mode & 0777);
        return true;
    } catch (const std::exception&) {
        if (created)
            unlink(target.c_str()); // no empty file left where the copy failed
        return false;
    }
}

} // namespace diradev
