#pragma once

// SIGTERM, SIGINT and SIGHUP (the session ending, a shutdown, kill) become an ordinary end-of-program
// request on the user-interface thread: icon removed, hooks stopped, exit code 0.
void fangaAvslutssignaler();
