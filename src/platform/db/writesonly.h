#pragma once
// Included by the headers of the write path (EditableQuery, Statement):
// a file that includes widgets cannot include them, whichever comes first.
// A widget header included before stops the compile here; one included
// after stops it at the export macro of its Qt module, which is poisoned
// below. A window hands what the clerk changed to a data function, in a
// file without widgets. Tests and benchmarks, which drive windows and
// write their fixtures, are built with SB_WRITES_FROM_TESTS.

// What Query's writing members take (platform/db/query.h only names it).
class WriteKey {
public:
    explicit WriteKey() = default;
};

#ifndef SB_WRITES_FROM_TESTS
#if defined(Q_WIDGETS_EXPORT) || defined(Q_GUI_EXPORT) || defined(Q_PRINTSUPPORT_EXPORT) || defined(Q_MULTIMEDIA_EXPORT)
#error "a file that includes widgets writes no rows: it calls a data function of a file without widgets"
#endif
#pragma GCC poison Q_WIDGETS_EXPORT Q_GUI_EXPORT Q_PRINTSUPPORT_EXPORT Q_MULTIMEDIA_EXPORT
#endif
