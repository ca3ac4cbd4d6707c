#pragma once

// The tab bars as a screen reader knows them: each tab a page tab that can be chosen, the open one
// marked as chosen (Qt's own tabs mark it only as focused). Installed once for the whole program.
namespace flikar {

void installera();

} // namespace flikar
