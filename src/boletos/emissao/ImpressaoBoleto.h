#pragma once
// Putting the slips of an issue in front of the operator: each PDF shown by
// the program's boleto viewer (from which it is printed), each bank link
// opened in the browser. Without a viewer installed (a program without
// screens) each PDF opens with the desktop's program for PDF files.
#include <QString>
#include <QStringList>
#include <functional>

// Shows the PDF files of the slips (one or more) to the operator.
using TVisualizadorDeBoletos = std::function<void(const QStringList& pdfs)>;
void DefinirVisualizadorDeBoletos(TVisualizadorDeBoletos visualizador);

// The slips issued for `titulos` titles of charging type `tipoCobranca`
// (`pdfs` the files or the bank's links). A bank that gives only its own PDF
// and gave none: the operator is told to open the charge at the bank. A file
// that is gone, or a link that is not https, is reported and the rest shown.
void ImprimirBoletos(const QString& tipoCobranca, const QStringList& pdfs, int titulos);

// Opens one PDF file with the desktop's program; raises when it does not start.
void AbrirPdfNoDesktop(const QString& pdf);
