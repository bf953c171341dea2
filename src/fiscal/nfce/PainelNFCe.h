#pragma once
// What the back office's NFC-e panel shows, without a window: the company's
// notes of a period in one situation, sorted and searched by a column, the
// count of every situation for the cards, a note's items, its technical
// history and the installation's retransmission switch. Every typed text
// reaches the database as a parameter.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>

class TConexao;
class TConsulta;

namespace PainelNFCe {
// The cards, in order: T D I G O R C X.
inline constexpr int kSituacoes = 8;
QString LetraDaSituacao(int indice);
// 0-7 by the card order; 0 for an unknown letter.
int IndiceDaSituacaoNFCe(const QString& letra);
QString LegendaDaSituacao(int indice);
QString DicaDaSituacao(int indice);
// "#198754" for 'T' ...; grey for any other letter.
QString CorDaSituacaoNFCe(const QString& letra);
// What a row's situation reads as in the list ('R' reads nothing).
QString VirtualSituacao(const QString& letra);
// "1 nota transmitida no período" / "3 notas transmitidas no período".
QString TextoDaContagem(const QString& letra, int quantas);

// The list's columns, searchable and sortable by their position 0-10.
enum TColunaNFCe { cnSerie, cnNumero, cnEmissao, cnChave, cnProtocolo, cnCPF, cnCaixa, cnUsuario, cnVendedor, cnTotal, cnPedido };
inline constexpr int kColunas = 11;
QString TituloDaColuna(int coluna);

struct TFiltroListaNFCe {
    int empresa = 0;
    QDate inicio, fim;
    QString serie;          // empty: every series
    int coluna = cnSerie;   // search and sort
    QString busca;
    bool porParte = false;  // text columns contain the text instead of starting with it
    QString situacao = QStringLiteral("T");
    bool descendente = false;
    // SAT coupons: the number shown, searched and sorted is the device's
    // (SAT_NUMERO_CFE), and the direction turns only the last sort column.
    bool sat = false;
};

// Opens the list on `q` (a query of the caller's, on a read transaction).
// Columns: CODIGO, SERIE, NUMERO, DATA_EMISSAO, CHAVE, PROTOCOLO, CPF_NOTA,
// CAIXA, LOGIN, VENDEDOR, TOTAL, FK_VENDA, ULTIMO_XMOTIVO.
void AbrirLista(TConsulta& q, const TFiltroListaNFCe& f);
// The number of notes of each situation under the same filter, situation aside.
std::array<int, kSituacoes> ContarSituacoesNFCe(TConexao& c, const TFiltroListaNFCe& f);
// The items of a note with their description (grid size and colour, measures).
void AbrirItens(TConsulta& q, int nota);

// This computer's series (empty when the terminal has none or is not registered).
QString SerieDoTerminal(TConexao& c, const QString& computador, bool* cadastrado = nullptr);

// ---------------------------------------------------------------- technical details
struct TNotaDetalhe {
    int codigo = 0;
    QString chave, situacao, protocolo, ultimaMensagem;
    int cStat = 0, tentativas = 0;
    QDateTime ultimaTentativa;
};
TNotaDetalhe LerNotaDetalhe(TConexao& c, int nota);
// The text of the details window: the note's standing and its full history.
QString TextoDetalhesTecnicos(TConexao& c, const TNotaDetalhe& n);
// The installation's retransmission switch (a null value or no row count as on).
bool FilaLigada(TConexao& c);
void GravarFilaLigada(TConexao& c, bool ligada);
// The last sweep of the queue (invalid when none) and what the window says of the next.
QDateTime UltimaVarredura(TConexao& c);
QString TextoProximaVarredura(const QDateTime& ultima, const QDateTime& agora);

// ---------------------------------------------------------------- documents out
// A note as its documents need it: its XML, its customer's contacts and the
// taxes its DANFCe states.
struct TNotaDoPainel {
    int numero = 0;
    QString situacao, chave, xml, razao, email, whatsapp;
    Decimal fed, est, mun;
};
TNotaDoPainel LerNotaDoPainel(TConexao& c, int nota);
// What the panel reads of the company: its tax id and names, the DANFCe
// folder and the counter sale's document ("N" NFC-e, "S" SAT, "M" MF-e).
struct TEmpresaDoPainel {
    QString cnpj, fantasia, razao, pastaPdf, tipoAplicativo;
};
TEmpresaDoPainel LerEmpresaDoPainel(TConexao& c, int empresa);
}  // namespace PainelNFCe
