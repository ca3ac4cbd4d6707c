#pragma once

// SIGTERM, SIGINT and SIGHUP (a shutdown, kill) and the session manager's end of the session (a quit
// event to the application) become an ordinary end-of-program request on the user-interface thread:
// open windows closed, no new one opened, icon removed, hooks stopped, exit code 0.
void fangaAvslutssignaler();
