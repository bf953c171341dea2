#pragma once
// Printing of fiscal documents on this computer: which DANFE layout the
// terminal's TIPOIMPRESSORA asks for, the thermal printer's settings, the
// printer test and logo, and printing a stored NF-e/NFC-e from its XML.
#include "platform/base/Decimal.h"
#include "platform/fiscal/ImpressoraTermica.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TConexao;
struct TDadosImpressao;
struct TNFe;

enum class TLayoutDanfe { A4NFe, A4NFCe, BobinaGrafica, Termica };

// This computer's VENDAS_TERMINAIS row and the company's printing settings.
struct TTerminalImpressao {
    QString tipoImpressora;          // '1' A4, '2' thermal ESC/POS, '3' roll through the system printer
    QString modelo, porta;           // porta as typed (paths keep their capitals)
    int velocidade = 0, paginaCodigo = static_cast<int>(TPaginaCodigo::pc860);
    int colunas = 42, linhasEntreCupom = 5, espacoEntreLinhas = 0, larguraBobina = 0;
    QMarginsF margensMm;             // MARGEM_ESQUERDA, _SUPERIOR, _DIREITA, _INFERIOR
    int logoKc1 = 32, logoKc2 = 32, logoX = 1, logoY = 1;
    bool qrLateral = false, preview = false;
    QString impressoraSistema;       // IMPRESSORA_ZEDODUREPORT: the CUPS queue of the A4 and graphic roll layouts
    QString logo;                    // VENDAS_PARAMETROS.LOGOMARCA
    QString pastaPdfNFCe, pastaPdfNFe;
};

namespace ImpressaoNFe {
// '1' A4, '3' graphic roll, anything else (empty, '0', '2', garbage) thermal.
TLayoutDanfe LayoutDaNFCe(const QString& tipoImpressora);
// Reads the row of `computador` and the company's parameters; a missing row
// reads as a thermal printer with the defaults.
TTerminalImpressao LerTerminal(TConexao& conexao, int empresa, const QString& computador);
// The thermal printer for free text: for '2' the whole configuration (port =
// `porta` when given, else the terminal's), for '3' only the port, for any
// other type nothing.
std::optional<TConfigImpressora> ConfiguraImpressora(const TTerminalImpressao& t, const QString& porta = {});
// The printer test page with the printer's column counts.
QStringList LinhasDeTeste(const TConfigImpressora& c);
// Prints the test page; any error is swallowed (false).
bool TestaImpressora(const TTerminalImpressao& t);
// The company's logo centred, for '2' when the file exists; empty otherwise.
QByteArray BytesDoLogo(const TTerminalImpressao& t);
// Free text (an order, a reprint) on this terminal's receipt printer, the
// company's logo first. Raises when the printer is not configured or does
// not take the bytes.
void ImprimirTextoNaBobina(const TTerminalImpressao& t, const QStringList& linhas);

struct TResultadoImpressao {
    TLayoutDanfe layout = TLayoutDanfe::Termica;
    QString pdf;                     // the PDF written for an authorised note, or empty
    bool naTela = false;             // shown in the preview instead of printed
};

// What a DANFE of a stored note prints beside its XML: the terminal's logo,
// the approximate taxes, the cancelled stamp and the protocol of the stored
// nfeProc (empty when there is none).
TDadosImpressao DadosParaImprimir(const TTerminalImpressao& t, const QString& xml, bool cancelada, const Decimal& tribFederal,
                                  const Decimal& tribMunicipal, const Decimal& tribEstadual);
// The PDF of an authorised note in `pasta` (created when missing): its key + "-nfe.pdf".
QString ArquivoPdf(const QString& pasta, const TNFe& nfe);
// Sends a PDF to the system's printer (a CUPS queue; empty: the default one).
// Raises ErroImpressora with the queue's refusal.
void ImprimirPdf(const QString& pdf, const QString& impressora);

// The on-screen preview of the A4 and graphic roll receipts (IMPRIME_PREVIEW
// 'S'): shows the PDF and prints it to `impressora` when the user asks. The
// fiscal screens install it at start-up; without it the receipt is printed.
using TVisualizadorDanfe = std::function<void(const QString& pdf, const QString& impressora)>;
void DefinirVisualizador(TVisualizadorDanfe visualizador);
// A PDF of this computer's printouts: shown in the preview when the terminal
// asks for it (IMPRIME_PREVIEW), the viewer is installed and `podeVerNaTela`,
// else sent to its system printer. True when shown on screen.
bool MostrarOuImprimirPdf(const TTerminalImpressao& terminal, const QString& pdf, bool podeVerNaTela = true);
// Prints a stored note ("NFe" or "NFCe") from its XML with the approximate
// taxes. Raises the "Não há XML gravado" message when there is no XML; the
// printer's errors propagate (ErroImpressora).
// The A4 receipt of a stored NFC-e as a PDF, written to the company's NFC-e
// PDF folder (the program's "PDF" folder when it has none) as the key +
// "-nfe.pdf", without printing; the path. Raises when there is no readable XML.
QString PdfDaNFCe(TConexao& conexao, int empresa, const QString& computador, const QString& xml, const QString& situacao,
                  const Decimal& tribFederal, const Decimal& tribMunicipal, const Decimal& tribEstadual);
// The simplified DANFE of a stored NF-e (any situation with an XML; a cancelled
// one marked), printed; for an authorised note also kept as a PDF in the
// prints' folder (PATHPDF), whose path is returned.
QString ImprimirDanfeSimplificado(TConexao& conexao, int empresa, const QString& computador, const QString& xml,
                                  const QString& situacao, const Decimal& tribFederal, const Decimal& tribMunicipal,
                                  const Decimal& tribEstadual);
TResultadoImpressao ImprimirNFe(TConexao& conexao, int empresa, const QString& computador, const QString& xml,
                                const QString& situacao, const QString& tipo, const Decimal& tribFederal,
                                const Decimal& tribMunicipal, const Decimal& tribEstadual);
}
