#pragma once

namespace Velorix
{
// What the backup page asks of its commands. Message thread.
class BackupHandler
{
public:
    virtual ~BackupHandler() = default;
    virtual void startBackup() = 0;
    virtual void startRestore() = 0;
    // True to choose an update file, false for the built-in archive.
    virtual void startFirmwareUpdate(bool fromFile) = 0;
};
} // namespace Velorix
