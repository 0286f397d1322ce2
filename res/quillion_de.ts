<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>StringTable</name>
    <message>
        <source>&amp;About Quillion...</source>
        <translation>Ü&amp;ber Quillion...</translation>
    </message>
    <message>
        <source>The OCR operation failed! Probably there is no text in the selected area!</source>
        <translation>Die OCR Operation ist fehlgeschlagen! Evtl. ist kein Text in dem gewählten Bereich vorhanden!</translation>
    </message>
    <message>
        <source>The image library could not be initialized!</source>
        <translation>Die Bildbibliothek konnte nicht initialisiert werden!</translation>
    </message>
    <message>
        <source>&amp;Show Dialog after Scan</source>
        <translation>&amp;Ergebnisdialog nach OCR anzeigen</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>OCR Erkennung...</translation>
    </message>
    <message>
        <source>Failed to initialize COM!</source>
        <translation>COM Initialisierung ist fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Quillion requires a complete installation of the Tesseract OCR engine!
Please install the packages tesseract-ocr-eng and tesseract-ocr-deu.</source>
        <translation>Quillion benötigt eine komplette Installation der Tesseract OCR Engine!
Bitte installieren Sie die Pakete tesseract-ocr-eng und tesseract-ocr-deu.</translation>
    </message>
    <message>
        <source>Press the select button and drag the mouse over the screen area to convert into text...</source>
        <translation>Klicken Sie auf den Schalter &quot;Bereich auswählen&quot; und ziehen Sie die Maus über den Bereich, den Sie umwandeln wollen...</translation>
    </message>
    <message>
        <source>The text has been copied to the clipboard</source>
        <translation>Der Text wurde in die Zwischenablage kopiert.</translation>
    </message>
    <message>
        <source>Show &amp;welcome hint</source>
        <translation>&amp;Tipp beim Start anzeigen</translation>
    </message>
    <message>
        <source>No text was found in the selected area.</source>
        <translation>In dem gewählten Bereich befindet sich kein Text.</translation>
    </message>
    <message>
        <source>The temporary file could not be created in the folder
%1
%2</source>
        <translation>Die temporäre Datei konnte im Ordner
%1
nicht angelegt werden.
%2</translation>
    </message>
    <message>
        <source>Quillion</source>
        <translation>Quillion</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>About Quillion</source>
        <translation>Über Quillion</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Quillion  Version %1</source>
        <translation>Quillion  Version %1</translation>
    </message>
    <message>
        <source>Copyright © 2026 Brantwick</source>
        <translation>Copyright © 2026 Brantwick</translation>
    </message>
    <message>
        <source>Quillion uses the Tesseract OCR engine! Tesseract is free software under the Apache License 2.0.</source>
        <translation>Quillion verwendet die Tesseract OCR Engine! Tesseract ist freie Software unter der Apache-Lizenz 2.0.</translation>
    </message>
    <message>
        <source>Screen Scan</source>
        <translation>Screen Scan</translation>
    </message>
    <message>
        <source>Select Region...</source>
        <translation>Bereich auswählen...</translation>
    </message>
    <message>
        <source>Screen Scan Result</source>
        <translation>Bildschirm OCR Ergebnis</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>&amp;Select Region...</source>
        <translation>&amp;Bereich auswählen...</translation>
    </message>
    <message>
        <source>&amp;Foreground Window</source>
        <translation>&amp;Fenster im Vordergrund</translation>
    </message>
    <message>
        <source>Picture in &amp;Clipboard</source>
        <translation>Bild aus &amp;Zwischenablage</translation>
    </message>
</context>
</TS>
