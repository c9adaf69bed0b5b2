// The game's component types register themselves where they are defined; this
// file only gives the library a translation unit of its own before they exist.
namespace homefix {
int GameModuleVersion() { return 1; }
}  // namespace homefix
