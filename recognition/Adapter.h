#pragma once

#include "engine/OcrEngine.h"
#include "recognition/TokenRepair.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

/// The program's contact with the image writer and the OCR engine.

/// Index of the TIFF writer ("image/tiff", whole and case-sensitive) in mimeTypes, with its
/// MIME type stored in *mimeType; -1 with *mimeType untouched when there is none.
int FindTiffWriter(QByteArray* mimeType, const QList<QByteArray>& mimeTypes);
/// The same over the writers that this program's image system offers.
int FindTiffWriter(QByteArray* mimeType);

/// Writes the image as TIFF into the existing file at path. Throws CPlatformException with
/// the folder and the system's reason when the file cannot be written whole (a full disk).
/// Without a TIFF writer or a picture it writes nothing.
void SaveBitmapAsTiff(QImage bitmap, const QString& path);
void SaveBitmapAsTiff(QImage bitmap, const QString& path, const QList<QByteArray>& mimeTypes);
/// The same through fd, a descriptor open for writing on the new, empty file at path (path
/// only names the folder in messages); the descriptor stays open. A picture moved in is
/// written without a copy of it.
void SaveBitmapAsTiff(QImage bitmap, int fd, const QString& path);

/// The text the engine reads in the first image of the file. Throws CEngineException with
/// the failing call's HRESULT (E_FAIL for a failed recognition) after releasing every
/// engine object it acquired, in reverse order.
QString RecognizeFile(Ocr::IEngine& engine, const QString& path);
/// The same, and the words of the text the engine is unsure of, as ranges into it. Those
/// are a help, not the result: when the engine cannot give them, the list stays empty.
/// Addresses, paths, numbers and codes in the text are repaired by the rules given
/// (RepairTokens); the benchmarks leave some out to measure them.
/// words, when given, gets every word with its box in the picture's pixels (empty when the
/// engine cannot tell), its range into the text returned.
QString RecognizeFile(Ocr::IEngine& engine, const QString& path, QList<Ocr::SRange>* doubtful,
                      TokenRules repairs = ETokenRule::All,
                      QList<Ocr::SLayoutWord>* words = nullptr);
