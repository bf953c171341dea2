#pragma once
// What a printed report is made of, kept beside its HTML so that the viewer
// can save it as a spreadsheet, CSV, XML or word-processor file: the heading,
// each table with its columns and rows (a number or date keeps its plain
// value next to the text shown) and the summary figures. The report page
// carries this model as JSON; the writers here turn it into files. Qt Core
// only; the spreadsheet goes through libxlsxwriter.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

enum class TFormatoExportacao { PDF, Planilha, CSV, XML, Texto };

struct TCelulaExportada {
    QString texto;    // as shown
    QString valor;    // a number as "1234.56" or a date as "2026-03-05"; empty for text
    QString formato;  // "moeda", "qtd", "inteiro", "perc", "data" or empty
};

enum class TTipoLinhaExportada { Dado, Grupo, Subtotal, Total };

struct TLinhaExportada {
    TTipoLinhaExportada tipo = TTipoLinhaExportada::Dado;
    QList<TCelulaExportada> celulas;
};

struct TColunaExportada {
    QString titulo;
    bool direita = false;
};

struct TTabelaExportada {
    QString titulo;
    QList<TColunaExportada> colunas;
    QList<TLinhaExportada> linhas;
};

struct TResumoExportado {
    QString rotulo;
    TCelulaExportada valor;
};

struct TDocumentoExportado {
    QString empresa, titulo, subtitulo, emissao;
    QStringList infos;
    QList<TTabelaExportada> tabelas;
    QList<TResumoExportado> resumo;
};

namespace ExportacaoRelatorio {
// "pdf", "xlsx", "csv", "xml", "rtf": the page's message and the file's extension.
QString Codigo(TFormatoExportacao f);
std::optional<TFormatoExportacao> DoCodigo(const QString& codigo);
// The page button's text and the save dialog's filter.
QString Rotulo(TFormatoExportacao f);
QString Filtro(TFormatoExportacao f);

QByteArray ParaJson(const TDocumentoExportado& d);
// The model back from its JSON; nullopt when the text is not one.
std::optional<TDocumentoExportado> DoJson(const QByteArray& json);

// The file contents of the text formats.
QByteArray Csv(const TDocumentoExportado& d);
QByteArray Xml(const TDocumentoExportado& d);
QByteArray Rtf(const TDocumentoExportado& d);
// Writes the model in `f` (not PDF) at `caminho`, whole or not at all;
// false with the reason in Portuguese.
bool Gravar(const TDocumentoExportado& d, TFormatoExportacao f, const QString& caminho, QString& erro);

// A file made by a writer of its own (the spreadsheet library, the browser's
// PDF) is written under this hidden name beside `caminho` and only moved over
// it by PorNoLugar when complete, so a failure leaves no half file.
QString TemporarioAoLado(const QString& caminho);
// Moves `temporario` over `caminho`; on failure removes it and gives the
// system's reason in `motivo`.
bool PorNoLugar(const QString& temporario, const QString& caminho, QString& motivo);

// The name offered in the save dialog: the title's letters and digits (a
// title can never lead out of `pasta`) and the instant, with the extension.
QString NomeSugerido(const QString& pasta, const QString& titulo, TFormatoExportacao f, const QDateTime& quando);
// The chosen path with the format's extension when the user left it out.
QString ComExtensao(const QString& caminho, TFormatoExportacao f);
}  // namespace ExportacaoRelatorio
