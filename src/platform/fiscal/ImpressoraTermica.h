#pragma once
// The thermal receipt printer: text with the layout tags (</ce>, <n>, <e>,
// </corte_total>...) turned into ESC/POS bytes in the printer's code page,
// and the bytes sent to a device, a TCP port or a CUPS raw queue.
#include "platform/base/Excecao.h"

#include <QByteArray>
#include <QMarginsF>
#include <QString>
#include <QStringList>

class ErroImpressora : public Excecao {
public:
    using Excecao::Excecao;
    QString Classe() const override { return QStringLiteral("ErroImpressora"); }
};

enum class TPaginaCodigo { pcNone = 0, pc437, pc850, pc852, pc860, pcUTF8, pc1252 };

struct TConfigImpressora {
    QString modelo;            // VENDAS_TERMINAIS.MODELO ("EPSON", "BEMATECH"...); others: plain text
    QString porta;             // "/dev/usb/lp0", "tcp:host:port", "raw:queue" (CUPS)
    int colunas = 42;
    int paginaCodigo = static_cast<int>(TPaginaCodigo::pc860);
    int linhasEntreCupom = 5, espacoEntreLinhas = 0;
    int moduloQR = 6;
    bool cortarSozinha = false;
    // The receipt's layout on the roll (ESC/POS only; 0 leaves the printer's
    // own): the roll width in layout points of 1/96 inch (302 make an 80 mm
    // roll) and the margins in millimetres, as VENDAS_TERMINAIS keeps them.
    int larguraBobina = 0;
    QMarginsF margensMm;
};

namespace ImpressoraTermica {
// The code page of a name (pcNone, pc437, ... matched without case), -1 when unknown.
int StrToPaginaCodigo(const QString& valor);
// True for the models that speak ESC/POS; the others get plain text.
bool EhEscPos(const QString& modelo);
// The lines with their tags as printer bytes.
QByteArray Bytes(const QStringList& linhas, const TConfigImpressora& config);
// An image file as an ESC/POS raster (GS v 0), black where darker than
// middle grey, at most `larguraPontos` dots wide. Empty when the file does
// not read as an image.
QByteArray BytesImagem(const QString& arquivo, int larguraPontos = 576);
// Prints the logo kept in the printer's memory under key codes kc1, kc2 at
// scale x, y (GS ( L, function 69).
QByteArray BytesLogoDaMemoria(int kc1, int kc2, int x, int y);
// Sends to the port of the configuration (never through a shell).
void Enviar(const QByteArray& bytes, const QString& porta);
// Module width of a QR code printed beside the text on a wide printer.
int LarguraModuloQRLateral(const QString& textoQR, int moduloAtual, bool cancelada, bool lateral, int colunas);
}
