// Data-file runs: a file of points is transformed into another file by one `CompoundOperation`
// built for the whole file. `processFile` reads text point files (the source format's letters,
// the field separator, comment lines) and also loads a file into a point vector or transforms it
// through one; `processXmlPointFile` reads KML placemarks and GPX waypoints.
//
// A run streams, so that memory does not grow with the number of points (the vector modes hold
// their vector, and a KML or GPX source is parsed whole). On one thread each point is read,
// transformed and written before the next line is read. A text run that streams uses
// `DataFileThreadCount` threads (processing/data_file_parallel): workers, each with its own copy
// of the operation (grid values shared), turn blocks of lines into target text, and the calling
// thread writes the blocks in order and sends the progress counts; what a run writes, its counts
// and its log do not depend on the number of threads, and a failure ends the run at the earliest
// failing line. The vector modes and KML or GPX sources run on the calling thread. Every line is
// read into a fresh copy of the run's point record, so no point inherits what the operation left
// in the one before it. Per point a run allocates nothing, looks nothing up in the catalogue and
// opens no file; the catalogue, the operation and its grids are set up once.
//
// What a run writes:
//  - the target file: the header of its kind (the operation's "*!" description and the column
//    labels for text), one point per line or element, the trailer of its kind;
//  - in place of a point that cannot be read, an error line: "*", the point id and a blank when
//    the target format has an id column, the number of the point (comment and empty lines are
//    not counted), ":", the number of the field that failed (from 1), ":" and the reading-status
//    text; in place of a point that cannot be transformed: "*", the id and a blank as before, a
//    blank and the status text. A KML or GPX target gets these texts as XML comments, so that it
//    stays a well-formed document;
//  - with `followUpTransfos`, the file named after the target with "_transfos" appended: one line
//    per transformed point, the transformations applied to it;
//  - the progress: every 1000 counted points the count goes to the catalogue's `MessageBearer`,
//    or, when it has none, on a line of its own to standard error for a console run
//    (`progressOnStandardError`) that is neither `quiet` nor JSON; standard output keeps the
//    result alone;
//  - with `verbose`, the completion lines of the run's log.
// The result is "Points processed with success" + ": " + the points written + "/" + the points
// counted, in the message form of the JSON wrapper.
//
// Safety: a target or follow-up file that is the source file is refused before anything is
// opened for writing; the source and target kinds are checked first (`CheckPointRunKinds`); a run
// whose operation cannot be set up stops before the target is opened; a run that fails after it
// opened its target removes that target, so that no file is left that looks complete. Errors are
// texts; each mode writes a text error to the run's log (once) and raises it again. A function of
// this file called outside a run's entry point opens the run's log itself from `logPathname`.
#ifndef ORVEX_PROCESSING_DATA_FILE_H
#define ORVEX_PROCESSING_DATA_FILE_H

#include <ctime>
#include <string>

#include "model/log.h"
#include "model/records.h"

class GeodeticSet;

// Runs one text data file. `vector` may be null; with a vector and `processAsVector` the points
// are read into it, transformed in it (the first point that cannot be transformed ends the run
// with its status text) and written to the target file at the end with the error lines of the
// unreadable lines in their places; with a vector and `loadAsVector` they are only read into it
// (nothing is written; a set-up status is ignored; the success count counts the points loaded).
// `set` is the caller's catalogue or null (then `metadataFile` is loaded for the call). `streams`
// may be null, and so may either of its members: a given input stream is read, a given output
// stream is written (opened on the target path when it is not open); both are closed at the end.
// Throws "Cannot open " + the source path; the source kind must be BASIC (text), else
// "No point reader for this source format: " + kind; the target kind must have a writer; a
// streaming run refuses an ORVEX_THREADS that is no whole number from 1 to 256 before anything
// is opened.
std::string processFile(OptionsRecord options, PointVector* vector, GeodeticSet* set,
                        StreamPair* streams);

// Runs one KML or GPX source file (read whole by the XML parser; the stream pair is not used)
// into the target file: every point element, in document order (`FirstXmlPoint`,
// `NextXmlPoint`: for KML every placemark of the Document and Folder elements at any depth), is
// one counted element. An element that cannot be read gives an error line ("*", the element's
// number, ":", the reading-status text), one that cannot be transformed a line of its status
// text, both in the form of the target kind. Throws the texts of `LoadXmlPointFile` for a source
// that cannot be read, and the set-up status text before the target is opened.
std::string processXmlPointFile(OptionsRecord options, GeodeticSet* set, StreamPair* streams);

// `operateVector` with no catalogue (it loads `metadataFile`).
void processVector(OptionsRecord options, PointVector* vector);

// Transforms every point of the vector in place with one operation over `set` (null: load
// `metadataFile`). A set-up status, or the first point status other than 0, raises its text; the
// points before that one stay transformed.
void operateVector(OptionsRecord options, PointVector* vector, GeodeticSet* set);

// With `verbose`: writes to the log a line end, the count, " completed" and a line end, then
// `durationText` followed by a line end (each write ended by the log's own line end).
void logCompletion(RunLog& log, const OptionsRecord& options, std::time_t start,
                   unsigned long count);

// Empty unless `verbose`; else "Duration: " + the whole seconds since `start` + " s", or
// "Duration: <1s" when less than one second passed, and a line end.
std::string durationText(const OptionsRecord& options, std::time_t start);

// Refuses, with "The target file is the source file" + ": " + the path + " = " + the source
// path, a target path, or the follow-up path when `followUpTransfos` is set, that names the same
// file as the source path (the same file on disk, whatever the texts of the paths). A data-file
// run also refuses a target, follow-up file or log that is the catalogue, a grid, sidecar or
// boundary file that its set-up read, or another of its outputs (`RefuseFileClashes`), before
// anything is written; its target and follow-up file are written through temporary files and
// take their place only when the run has ended well.
void RefuseTargetOverSource(const OptionsRecord& options);

#endif  // ORVEX_PROCESSING_DATA_FILE_H
