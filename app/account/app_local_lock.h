#pragma once

class LocalLockController;

// The process's local lock: its settings in the application's preferences
// store, the platform's system authentication. Created at first use and
// owned by the application object. UI thread only.
LocalLockController &appLocalLock();
