#pragma once
// The 80 mm receipt printer of this computer: where it is (the PORTA of the
// computer's VENDAS_TERMINAIS row: a print-system queue by name, or a raw
// ESC/POS destination: a device, a file or a printer's TCP port) and a page
// turned into ESC/POS raster for the raw ones.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

class TConexao;

struct TDestinoTermica {
    enum TTipo { Nenhum, Fila, Bruto } Tipo = Nenhum;
    QString Nome;                // the queue, or the raw destination
    bool GravaArquivo = false;   // a queue that writes a file or goes nowhere
};

// The printer named by a PORTA value ("RAW:" before a queue's name is dropped):
// an installed queue, a printer's TCP port, or an existing device or file path.
TDestinoTermica DestinoDaTermica(const QString& porta, const QStringList& filas,
                                 const std::function<QString(const QString&)>& dispositivoDaFila);
// The PORTA of this computer's row (names compared in upper case); empty on any failure.
QString PortaDaTermica(TConexao& conexao, const QString& computador);

// The printable width of an 80 mm roll at 203 dpi.
constexpr int PontosDaTermica80 = 576;
// The page drawn black on white at the roll's width, as tall as its content.
QImage ImagemDoHtmlTermica(const QString& html, int largura = PontosDaTermica80);
// ESC/POS: initialise, the image as raster bands (GS v 0), feed and a partial cut.
QByteArray EscPosDaImagem(const QImage& imagem);
