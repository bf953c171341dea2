#pragma once
// The month package of the NFC-e for the accountant, without a window: the
// checks that refuse it while notes of the month are unresolved, each
// authorised or cancelled note's XML and DANFCe PDF, the list of the month
// as a PDF ("ListadeNFCe.fr3"), the ZIP of the month's XML files, and the
// e-mail that takes both to the accountant.
#include "fiscal/nfe/EnvioEmail.h"
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TConexao;
class TConsulta;
class TDados;

namespace FechamentoMesNFCe {
// "Período Inválido" unless both dates fall in one month of one year.
QString ConferirPeriodo(const QDate& inicio, const QDate& fim);
// The company's notes of the period still unresolved ('D', 'G', 'O'): the
// refusal to show, empty when there are none.
QString ConferirPendentes(TConexao& c, int empresa, const QDate& inicio, const QDate& fim);
// The numbers of the company's authorised notes of the period whose total is
// not their items' TOTAL + OUTROS.
QStringList ListarNotasDivergentes(TConexao& c, int empresa, const QDate& inicio, const QDate& fim);

// The report's three data sets for the period and situations ("'T', 'I', 'C'"
// or one letter): summary by day, note by note, totals by tax code.
void AbrirResumoPorDia(TConsulta& q, int empresa, const QDate& inicio, const QDate& fim, const QStringList& situacoes);
void AbrirNotaANota(TConsulta& q, int empresa, const QDate& inicio, const QDate& fim, const QStringList& situacoes);
void AbrirPorTributacao(TConsulta& q, int empresa, const QDate& inicio, const QDate& fim, const QStringList& situacoes);

// Where the month goes: the company's folder under the NF-e folder, the
// month's XML folder inside it (also "Caminho Relatório"), the ZIP and the
// list PDF, and the DANFCe PDF folder.
struct TPastasMes {
    QString base, mes, zip, lista, pdf;
};
TPastasMes PastasDoMes(TConexao& c, int empresa, const QDate& inicio);

struct TPacoteMes {
    int xmls = 0;          // files in the ZIP
    int pdfFalhas = 0;     // DANFCe or list PDFs that did not come out
    QString primeiraFalha;
    QString zip, lista;
};
// Writes every 'T' or 'C' note's XML (a cancelled one from its cancellation
// XML) and DANFCe PDF, the list PDF, and the ZIP of every XML file of the
// month's folder. A note without XML stops the run (raises) before the ZIP.
TPacoteMes GerarPacote(TDados& dados, const QDate& inicio, const QDate& fim,
                       const std::function<void(int feitas, int total)>& progresso = {});
// The list of the month as a PDF, from the three data sets.
void GerarListaNFCePdf(TConexao& c, int empresa, const QDate& inicio, const QDate& fim, const QString& arquivo);
// Every "*.*xml" file of the folder (and of its sub-folders when asked).
QStringList ListarXmlDaPasta(const QString& pasta, bool recursivo);
// A new ZIP holding every file given, deflated, under its own name.
void CompactarXml(const QStringList& arquivos, const QString& zip);

// A plain A4 list in PDF (the layouts of the month lists): a title line,
// further lines, and sections of columns, each closed by the sum of its rows'
// TOTAL. Raises when the file cannot be written.
class TListaPdf {
public:
    TListaPdf(const QString& arquivo, const QString& titulo);
    ~TListaPdf();
    void Linha(const QString& texto, bool negrito = false);
    // `xs`: each column's left edge; the total goes under the last one.
    void Secao(const QString& titulo, const QStringList& cabecalho, const QList<int>& xs, TConsulta& q,
               const std::function<QStringList(TConsulta&)>& celulas);
    static QString Moeda(TConsulta& q, const char* campo = "TOTAL");

private:
    struct TEstado;
    std::unique_ptr<TEstado> m;
};

// The accountant's addresses (table CONTADOR) and the one of the company.
QStringList EmailsDoContador(TConexao& c);
QString EmailDoContadorDaEmpresa(TConexao& c, int empresa);
// The month's package to the accountant through the company's mail account,
// sent by the company's fantasy name, the files attached.
TResultadoEmail EnviarAoContador(TConexao& c, int empresa, const QString& email, const QString& assunto, const QString& mensagem,
                                 const QString& tipo, const QStringList& anexos,
                                 const std::function<void(const QString&, int)>& passo = {});
}  // namespace FechamentoMesNFCe
