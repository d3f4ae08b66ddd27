// The texts and names of the exports, without windows: the numbered reading paragraphs of the
// TXT export, the LRC lyrics file, the names of the outputs in the export folder and the argument
// vectors of the two converters.
#pragma once
#include "core/scripttable.h"
#include "platform/cstring.h"

extern const char kExportMakerSite[];

// One header-body-footer block of the TXT export (program text, "\n" line ends): numbered
// paragraphs, each bilingual one with its Chinese line indented under the English text.
CString BuildTxtBlock(const ScriptTable& table, const CString& scriptFile, bool bilingual, const CString& timeStamp);
// The LRC file: the header, each sentence's English behind the tag of its start, the footer.
CString BuildLrcText(const ScriptTable& table, const CString& scriptFile, const CString& timeStamp);
// "[mm:ss.hh]" of a decimal millisecond text.
CString FormatLrcTag(const CString& milliseconds);

// Outputs in the export folder.
CString TxtOutputPath(const CString& exportFolder, const CString& scriptFile);  // "<name>.txt"
// The PDF of a script: its name with the suffix, blanks made full stops.
CString PdfOutputPath(const CString& exportFolder, const CString& scriptFile, const CString& suffix);
// The MP3 of a media file; a file that is an MP3 already is its own output.
CString Mp3OutputPath(const CString& exportFolder, const CString& mediaFile);

// wkhtmltopdf's arguments: A4 with the header, the footer with the page count and the outline;
// the page may not run scripts nor read local files other than its style sheet.
CStringArray PdfConverterArguments(const CString& program, const CString& pagePath, const CString& styleSheet,
                                   const CString& pdfPath);
// ffmpeg's arguments: the sound track as 22,050 Hz stereo MP3 at 128 kbit/s, overwriting.
CStringArray Mp3ConverterArguments(const CString& program, const CString& mediaPath, const CString& mp3Path);
// What wkhtmltopdf needs in its environment to run without a display.
CStringArray PdfConverterEnvironment();
