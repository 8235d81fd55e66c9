// Hands back the font file pages that start-up touched.
#pragma once

namespace porteno {

// FreeType maps each face's file whole and reads glyphs in place, and every
// read page brings its cached neighbours into the process too: the few dozen
// glyphs of the first frame (and the reference glyphs the auto-hinter
// measures) leave about 2 MB of the 6 MB Japanese face resident. Once they
// are rendered and cached they are not read again, so the clean pages are
// dropped from the mapping; the page cache keeps them and a later read of a
// new glyph faults its page back in. The free pages start-up's temporaries
// left in the heaps go back too. A no-op where this cannot be done.
void releaseFontFilePages();

}  // namespace porteno
