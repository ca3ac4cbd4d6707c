#pragma once

#include <QString>
#include <csignal>
#include <cstdio>
#include <cstdlib>

// A private session bus for the life of the object, so that nothing reaches the user's. Define one
// at namespace scope: it must start before the application connects to any bus.
struct EgenBuss {
    EgenBuss() {
        FILE* ut = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
        char rad[512] = {};
        if (ut && fgets(rad, sizeof rad, ut)) {
            adress = QString::fromLocal8Bit(rad).trimmed();
            if (fgets(rad, sizeof rad, ut))
                pid = atoi(rad);
        }
        if (ut)
            pclose(ut);
        if (!adress.isEmpty())
            setenv("DBUS_SESSION_BUS_ADDRESS", adress.toLocal8Bit().constData(), 1);
    }
    ~EgenBuss() {
        if (pid > 0)
            kill(pid, SIGTERM);
    }
    EgenBuss(const EgenBuss&) = delete;
    EgenBuss& operator=(const EgenBuss&) = delete;

    QString adress;
    int pid = 0;
};
