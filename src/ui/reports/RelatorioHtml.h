#pragma once
// TRelatorioHtml: turns the rows of one or more data sets into one
// self-contained HTML report file (its own style sheet, print layouts for A4 and
// the 80 mm roll, the logo as a data URI) under Relatorio/html/ of the program
// folder, and hands it to the viewer. Qt Core only: the wait window and the
// viewer are reached through GanchosRelatorio().
#include "platform/base/Decimal.h"
#include "ui/reports/ExportacaoRelatorio.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class TConsulta;
class TConsultaCompartilhada;
class TCampo;

enum class TAlinRel { raEsquerda, raDireita, raCentro };

struct TColRel {
    QString Titulo;
    QString Campo;
    TAlinRel Alin = TAlinRel::raEsquerda;
    QString Formato;  // lower case: "moeda", "qtd", "inteiro", "data", "perc" or plain text
    bool Totalizar = false;
    Decimal Total;
    Decimal SubTotal;
};

struct TSecaoRel {
    QString Titulo;
    QList<TColRel> Cols;
    QString Linhas;
    bool ComGrupo = false;
    QList<TLinhaExportada> LinhasExportadas;
};

struct TResumoRel {
    QString Rotulo;
    Decimal Valor;
    bool Destaque = false;
};

// What the builder needs of the screen: the wait window ("Montando " + title)
// and the HTML viewer. Unset hooks do nothing (the viewer's absence is logged).
struct TGanchosRelatorio {
    std::function<void(const QString& texto)> AbrirEspera;
    std::function<void()> FecharEspera;
    std::function<void(const QString& caminho, const QString& titulo, const std::function<void()>& aoTermica80,
                       const QString& fone, const QString& nomeCliente)>
        Exibir;
    // An HTML file written as a PDF beside it without showing it (A4); false
    // with the reason when it cannot be.
    std::function<bool(const QString& html, const QString& titulo, QString& pdf, QString& motivo)> GerarPdf;
};
TGanchosRelatorio& GanchosRelatorio();

// One row source, as the builder walks it.
struct TLeituraRelatorio {
    QStringList campos;
    std::function<void()> primeiro;
    std::function<bool()> eof;
    std::function<void()> proximo;
    std::function<TCampo(const QString&)> campo;
};

class TRelatorioHtml {
public:
    TRelatorioHtml(const QString& aTitulo, const QString& aSubtitulo);
    ~TRelatorioHtml();
    TRelatorioHtml(const TRelatorioHtml&) = delete;
    TRelatorioHtml& operator=(const TRelatorioHtml&) = delete;

    void AddColuna(const QString& aTitulo, const QString& aCampo, TAlinRel aAlin, const QString& aFormato,
                   bool aTotalizar);
    void AddInfo(const QString& aTexto);
    void AddResumo(const QString& aRotulo, const Decimal& aValor, bool aDestaque);
    void NovaSecao(const QString& aTitulo);
    void DefinirGrupo(const QString& aCampoChave);
    void AddGrupoColuna(const QString& aTitulo, const QString& aCampo, TAlinRel aAlin, const QString& aFormato);
    // Renders every row of the data set into the current section (the data set stays the caller's).
    void CarregarDataset(TConsulta& aDS);
    void CarregarDataset(TConsultaCompartilhada& aDS);
    void CarregarLeitura(const TLeituraRelatorio& aDS);
    // Runs the query on the shared connection; the values bind the statement's
    // :NAMED parameters in the order they first appear.
    void ExecutarSQL(const QString& aSQL, const QVariantList& aParams = {});
    // The whole document as text.
    QString Documento() const;
    // Writes the file; returns its full path. Raises when it cannot be written.
    QString GerarArquivo();
    void Abrir(const std::function<void()>& aAoTermica80 = {});

    int QtdLinhas() const { return FQtdLinhas; }
    int QtdGrupos() const { return FQtdGrupos; }
    QString RotuloAssinatura;
    QString ContatoEmpresa;
    bool ComLogo = false;
    // The page opens laid out for the 80 mm receipt roll (its A4 print stays offered).
    bool Bobina = false;
    // Above 0 the rows go in A4 pages of this many, each closed by its footer
    // "Página: N" (and the legend below, when given) and the next page begun;
    // 0 leaves one flowing page without numbers.
    int LinhasPorPagina = 0;
    QString LegendaDaPagina;
    // The files the viewer offers to save the report as, each a button of the
    // page; the page then carries its tables for them.
    QList<TFormatoExportacao> Exportacoes;
    // The report as the export writers take it.
    TDocumentoExportado Exportacao() const;

    const QList<TSecaoRel>& Secoes() const { return FSecoes; }
    const QList<TColRel>& Colunas() const { return FCols; }

private:
    void AbrirEspera();
    void FecharEspera();
    void EmitirGrupo(const TLeituraRelatorio& ds);
    void EmitirSubtotal();
    QString Cabecalho() const;
    QString Rodape() const;
    QString TabelaEmPaginas() const;
    QString Contagem() const;
    QString BotoesDeExportacao() const;

    QString FTitulo;
    QString FSubtitulo;
    QList<TColRel> FCols;
    QString FLinhas;
    QList<TLinhaExportada> FLinhasExportadas;
    int FQtdLinhas = 0;
    QStringList FInfos;
    QList<TResumoRel> FResumo;
    QString FCampoGrupo;
    QList<TColRel> FColsGrupo;
    int FQtdGrupos = 0;
    QString FTituloSecao;
    bool FEspera = false;
    QList<TSecaoRel> FSecoes;
};

// Rules the builder is made of, open for the report commands and for tests.
namespace RelatorioHtml {
QString EscaparTexto(const QString& s);
QString EscaparAtributo(const QString& s);
// A number with Brazilian separators: `minCasas` to `maxCasas` decimals
// (rounded half away from zero), thousands grouped when asked.
QString FormatarNumero(const Decimal& v, int minCasas, int maxCasas, bool agrupar);
// ",0.00": subtotals, totals and summary figures.
QString Moeda(const Decimal& v);
// A cell or group value by the column's format (empty for a null value).
QString FormatarValor(const TCampo& campo, const QString& formato);
// The same, not escaped for the page.
QString TextoDoValor(const TCampo& campo, const QString& formato);
// The plain value behind a number ("1234.5") or a date ("2026-03-05") of
// those formats; empty for text, a null or what does not read as one.
QString ValorBruto(const TCampo& campo, const QString& formato);
// The page block that carries the report's tables for the viewer's export.
QString BlocoDeExportacao(const TDocumentoExportado& d);
// The file name of a title at an instant ("Lista_de_NFC_e20260305_140509.html").
QString NomeDoArquivo(const QString& titulo, const QDateTime& quando);
// The data URI of a logo, or empty (with a warning in the log) when refused.
QString LogoComoDataUri(const QByteArray& bytes);
}
