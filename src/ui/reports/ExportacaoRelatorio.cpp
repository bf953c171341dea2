#include "ui/reports/ExportacaoRelatorio.h"

#include "ui/reports/RelatorioHtml.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
struct TDescricaoFormato {
    TFormatoExportacao formato;
    const char* codigo;
    const char* rotulo;
    const char* filtro;
};
const TDescricaoFormato kFormatos[] = {
    {TFormatoExportacao::PDF, "pdf", "PDF", "Documento PDF (*.pdf)"},
    {TFormatoExportacao::Planilha, "xlsx", "Planilha", "Planilha do Excel (*.xlsx)"},
    {TFormatoExportacao::CSV, "csv", "CSV", "Texto separado por ponto e vírgula (*.csv)"},
    {TFormatoExportacao::XML, "xml", "XML", "Arquivo XML (*.xml)"},
    {TFormatoExportacao::Texto, "rtf", "Documento de texto", "Documento de texto (*.rtf)"},
};

const TDescricaoFormato& Descricao(TFormatoExportacao f) {
    for (const TDescricaoFormato& d : kFormatos)
        if (d.formato == f) return d;
    return kFormatos[0];
}

const char* CodigoDoTipo(TTipoLinhaExportada t) {
    switch (t) {
    case TTipoLinhaExportada::Grupo: return "grupo";
    case TTipoLinhaExportada::Subtotal: return "subtotal";
    case TTipoLinhaExportada::Total: return "total";
    case TTipoLinhaExportada::Dado: break;
    }
    return "dado";
}

TTipoLinhaExportada TipoDoCodigo(const QString& c) {
    if (c == QLatin1String("grupo")) return TTipoLinhaExportada::Grupo;
    if (c == QLatin1String("subtotal")) return TTipoLinhaExportada::Subtotal;
    if (c == QLatin1String("total")) return TTipoLinhaExportada::Total;
    return TTipoLinhaExportada::Dado;
}

QJsonObject CelulaJson(const TCelulaExportada& c) {
    QJsonObject o{{QStringLiteral("t"), c.texto}};
    if (!c.valor.isEmpty()) o.insert(QStringLiteral("v"), c.valor);
    if (!c.formato.isEmpty()) o.insert(QStringLiteral("f"), c.formato);
    return o;
}

TCelulaExportada CelulaDoJson(const QJsonObject& o) {
    return {o.value(QStringLiteral("t")).toString(), o.value(QStringLiteral("v")).toString(),
            o.value(QStringLiteral("f")).toString()};
}

bool Numerica(const TCelulaExportada& c) { return !c.valor.isEmpty() && c.formato != QLatin1String("data"); }
bool Data(const TCelulaExportada& c) { return !c.valor.isEmpty() && c.formato == QLatin1String("data"); }

// XML 1.0 has no place for most control characters: they are dropped.
QString SemControles(const QString& s) {
    QString r;
    r.reserve(s.size());
    for (const QChar ch : s)
        if (ch.unicode() >= 0x20 || ch == u'\t' || ch == u'\n' || ch == u'\r') r += ch;
    return r;
}

// ---- CSV: ";" between fields, decimal comma, UTF-8 with its mark, CRLF.
QString CampoCsv(const TCelulaExportada& c) {
    QString t;
    if (Numerica(c)) {
        t = c.valor;
        t.replace(u'.', u',');
    } else {
        t = c.texto;
        // A text a spreadsheet would run as a formula (a description that came
        // from a supplier's file) stays text.
        if (!t.isEmpty() && QStringLiteral("=+-@\t\r").contains(t.front())) t.prepend(u'\'');
    }
    if (t.contains(u';') || t.contains(u'"') || t.contains(u'\n') || t.contains(u'\r'))
        t = u'"' + QString(t).replace(u'"', QStringLiteral("\"\"")) + u'"';
    return t;
}

QString LinhaCsv(const QStringList& campos) { return campos.join(u';') + QStringLiteral("\r\n"); }

// ---- RTF: Windows-1252 shell, every character past ASCII as \uN?.
QString TextoRtf(const QString& s) {
    QString r;
    for (const QChar ch : s) {
        const ushort u = ch.unicode();
        if (ch == u'\\' || ch == u'{' || ch == u'}') {
            r += u'\\';
            r += ch;
        } else if (ch == u'\n') {
            r += QStringLiteral("\\line ");
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            r += ch;
        } else {
            r += QStringLiteral("\\u%1?").arg(static_cast<short>(u));
        }
    }
    return r;
}

constexpr int kLarguraUtil = 10466;  // A4 less 1.27 cm each side, in twips

QString LinhaRtf(const QStringList& textos, const QList<bool>& direita, bool negrito) {
    const int n = std::max<int>(1, textos.size());
    QString r = QStringLiteral("\\trowd\\trgaph60");
    for (int i = 1; i <= n; ++i) r += QStringLiteral("\\cellx%1").arg(kLarguraUtil * i / n);
    r += u'\n';
    for (int i = 0; i < textos.size(); ++i) {
        r += QStringLiteral("\\pard\\intbl") + (direita.value(i) ? QStringLiteral("\\qr ") : QStringLiteral("\\ql "));
        r += (negrito ? QStringLiteral("{\\b ") : QStringLiteral("{")) + TextoRtf(textos[i]) + QStringLiteral("}\\cell\n");
    }
    return r + QStringLiteral("\\row\n");
}

QStringList Textos(const QList<TCelulaExportada>& cs) {
    QStringList r;
    for (const TCelulaExportada& c : cs) r << c.texto;
    return r;
}

// ---- XLSX through libxlsxwriter.
struct TFormatosPlanilha {
    lxw_format* negrito = nullptr;
    lxw_format* titulo = nullptr;
    lxw_format* moeda = nullptr;
    lxw_format* moedaNegrito = nullptr;
    lxw_format* qtd = nullptr;
    lxw_format* inteiro = nullptr;
    lxw_format* perc = nullptr;
    lxw_format* data = nullptr;
    lxw_format* direita = nullptr;
};

lxw_format* NovoFormato(lxw_workbook* wb, const char* numero, bool negrito) {
    lxw_format* f = workbook_add_format(wb);
    if (numero) format_set_num_format(f, numero);
    if (negrito) format_set_bold(f);
    return f;
}

TFormatosPlanilha FormatosPlanilha(lxw_workbook* wb) {
    TFormatosPlanilha f;
    f.negrito = NovoFormato(wb, nullptr, true);
    f.titulo = NovoFormato(wb, nullptr, true);
    format_set_font_size(f.titulo, 14);
    f.moeda = NovoFormato(wb, "#,##0.00", false);
    f.moedaNegrito = NovoFormato(wb, "#,##0.00", true);
    f.qtd = NovoFormato(wb, "#,##0.###", false);
    f.inteiro = NovoFormato(wb, "0", false);
    f.perc = NovoFormato(wb, "0.00\"%\"", false);
    f.data = NovoFormato(wb, "dd/mm/yyyy", false);
    f.direita = NovoFormato(wb, nullptr, true);
    format_set_align(f.direita, LXW_ALIGN_RIGHT);
    return f;
}

lxw_format* FormatoDoNumero(const TFormatosPlanilha& f, const QString& formato, bool negrito) {
    if (formato == QLatin1String("qtd")) return f.qtd;
    if (formato == QLatin1String("inteiro")) return f.inteiro;
    if (formato == QLatin1String("perc")) return f.perc;
    return negrito ? f.moedaNegrito : f.moeda;
}

lxw_error EscreverCelula(lxw_worksheet* ws, lxw_row_t lin, lxw_col_t col, const TCelulaExportada& c,
                         const TFormatosPlanilha& f, bool negrito) {
    if (Numerica(c)) {
        bool ok = false;
        const double v = c.valor.toDouble(&ok);
        if (ok) return worksheet_write_number(ws, lin, col, v, FormatoDoNumero(f, c.formato, negrito));
    }
    if (Data(c)) {
        const QDate d = QDate::fromString(c.valor, Qt::ISODate);
        if (d.isValid()) {
            lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0.0};
            return worksheet_write_datetime(ws, lin, col, &dt, f.data);
        }
    }
    if (c.texto.isEmpty()) return LXW_NO_ERROR;
    return worksheet_write_string(ws, lin, col, SemControles(c.texto).left(32767).toUtf8().constData(),
                                  negrito ? f.negrito : nullptr);
}

lxw_error EscreverPlanilha(lxw_workbook* wb, const TDocumentoExportado& d) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Relatorio");
    if (!ws) return LXW_ERROR_MEMORY_MALLOC_FAILED;
    const TFormatosPlanilha f = FormatosPlanilha(wb);
    lxw_row_t lin = 0;
    lxw_error e = LXW_NO_ERROR;
    auto texto = [&](const QString& t, lxw_format* fmt) {
        if (!t.isEmpty() && e == LXW_NO_ERROR)
            e = worksheet_write_string(ws, lin, 0, SemControles(t).toUtf8().constData(), fmt);
        if (!t.isEmpty()) ++lin;
    };
    texto(d.empresa, nullptr);
    texto(d.titulo, f.titulo);
    texto(d.subtitulo, nullptr);
    texto(d.emissao, nullptr);
    for (const QString& i : d.infos) texto(i, nullptr);
    int colunas = 1;
    for (const TTabelaExportada& t : d.tabelas) {
        ++lin;
        texto(t.titulo, f.negrito);
        colunas = std::max<int>(colunas, t.colunas.size());
        for (int c = 0; c < t.colunas.size() && e == LXW_NO_ERROR; ++c)
            e = worksheet_write_string(ws, lin, c, SemControles(t.colunas[c].titulo).toUtf8().constData(),
                                       t.colunas[c].direita ? f.direita : f.negrito);
        ++lin;
        for (const TLinhaExportada& l : t.linhas) {
            const bool negrito = l.tipo != TTipoLinhaExportada::Dado;
            for (int c = 0; c < l.celulas.size() && e == LXW_NO_ERROR; ++c)
                e = EscreverCelula(ws, lin, c, l.celulas[c], f, negrito);
            ++lin;
        }
    }
    if (!d.resumo.isEmpty()) ++lin;
    for (const TResumoExportado& r : d.resumo) {
        if (e == LXW_NO_ERROR) e = worksheet_write_string(ws, lin, 0, SemControles(r.rotulo).toUtf8().constData(), f.negrito);
        if (e == LXW_NO_ERROR) e = EscreverCelula(ws, lin, 1, r.valor, f, true);
        ++lin;
    }
    worksheet_set_column(ws, 0, colunas - 1, 18, nullptr);
    return e;
}

bool GravarBytes(const QString& caminho, const QByteArray& bytes, QString& erro) {
    QSaveFile f(caminho);
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit()) return true;
    erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(QDir::toNativeSeparators(caminho), f.errorString());
    return false;
}

// The spreadsheet is written beside its place under a temporary name and
// moved over it only when complete: a failure leaves any older file as it was.
bool GravarPlanilha(const TDocumentoExportado& d, const QString& caminho, QString& erro) {
    const QFileInfo destino(caminho);
    if (!destino.absoluteDir().exists()) {
        erro = QStringLiteral("A pasta %1 não existe.").arg(QDir::toNativeSeparators(destino.absolutePath()));
        return false;
    }
    const QString temporario = ExportacaoRelatorio::TemporarioAoLado(caminho);
    const QByteArray nome = QFile::encodeName(temporario);
    lxw_workbook* wb = workbook_new(nome.constData());
    if (!wb) {
        erro = QStringLiteral("Não foi possível criar a planilha %1.").arg(QDir::toNativeSeparators(caminho));
        return false;
    }
    const lxw_error escrita = EscreverPlanilha(wb, d);
    const lxw_error fechamento = workbook_close(wb);
    const lxw_error e = escrita != LXW_NO_ERROR ? escrita : fechamento;
    QString motivo;
    if (e != LXW_NO_ERROR) {
        QFile::remove(temporario);
        motivo = QString::fromUtf8(lxw_strerror(e));
    } else if (ExportacaoRelatorio::PorNoLugar(temporario, caminho, motivo)) {
        return true;
    }
    erro = QStringLiteral("Não foi possível gravar a planilha %1: %2").arg(QDir::toNativeSeparators(caminho), motivo);
    return false;
}
}  // namespace

namespace ExportacaoRelatorio {
QString TemporarioAoLado(const QString& caminho) {
    const QFileInfo destino(caminho);
    return destino.absolutePath() + QStringLiteral("/.%1.%2.tmp").arg(destino.fileName()).arg(getpid());
}

bool PorNoLugar(const QString& temporario, const QString& caminho, QString& motivo) {
    if (std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(QFileInfo(caminho).absoluteFilePath()).constData()) == 0)
        return true;
    motivo = QString::fromLocal8Bit(std::strerror(errno));
    QFile::remove(temporario);
    return false;
}

QString Codigo(TFormatoExportacao f) { return QString::fromLatin1(Descricao(f).codigo); }

std::optional<TFormatoExportacao> DoCodigo(const QString& codigo) {
    for (const TDescricaoFormato& d : kFormatos)
        if (codigo == QLatin1String(d.codigo)) return d.formato;
    return std::nullopt;
}

QString Rotulo(TFormatoExportacao f) { return QString::fromUtf8(Descricao(f).rotulo); }
QString Filtro(TFormatoExportacao f) { return QString::fromUtf8(Descricao(f).filtro); }

QByteArray ParaJson(const TDocumentoExportado& d) {
    QJsonArray tabelas;
    for (const TTabelaExportada& t : d.tabelas) {
        QJsonArray colunas, linhas;
        for (const TColunaExportada& c : t.colunas)
            colunas.append(QJsonObject{{QStringLiteral("t"), c.titulo}, {QStringLiteral("d"), c.direita}});
        for (const TLinhaExportada& l : t.linhas) {
            QJsonArray cs;
            for (const TCelulaExportada& c : l.celulas) cs.append(CelulaJson(c));
            linhas.append(QJsonObject{{QStringLiteral("k"), QString::fromLatin1(CodigoDoTipo(l.tipo))}, {QStringLiteral("c"), cs}});
        }
        tabelas.append(QJsonObject{{QStringLiteral("titulo"), t.titulo}, {QStringLiteral("colunas"), colunas},
                                   {QStringLiteral("linhas"), linhas}});
    }
    QJsonArray resumo;
    for (const TResumoExportado& r : d.resumo)
        resumo.append(QJsonObject{{QStringLiteral("t"), r.rotulo}, {QStringLiteral("c"), CelulaJson(r.valor)}});
    const QJsonObject o{{QStringLiteral("empresa"), d.empresa},     {QStringLiteral("titulo"), d.titulo},
                        {QStringLiteral("subtitulo"), d.subtitulo}, {QStringLiteral("emissao"), d.emissao},
                        {QStringLiteral("infos"), QJsonArray::fromStringList(d.infos)},
                        {QStringLiteral("tabelas"), tabelas},       {QStringLiteral("resumo"), resumo}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<TDocumentoExportado> DoJson(const QByteArray& json) {
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    TDocumentoExportado d;
    d.empresa = o.value(QStringLiteral("empresa")).toString();
    d.titulo = o.value(QStringLiteral("titulo")).toString();
    d.subtitulo = o.value(QStringLiteral("subtitulo")).toString();
    d.emissao = o.value(QStringLiteral("emissao")).toString();
    for (const QJsonValue& v : o.value(QStringLiteral("infos")).toArray()) d.infos << v.toString();
    for (const QJsonValue& tv : o.value(QStringLiteral("tabelas")).toArray()) {
        const QJsonObject to = tv.toObject();
        TTabelaExportada t;
        t.titulo = to.value(QStringLiteral("titulo")).toString();
        for (const QJsonValue& cv : to.value(QStringLiteral("colunas")).toArray())
            t.colunas.append({cv.toObject().value(QStringLiteral("t")).toString(), cv.toObject().value(QStringLiteral("d")).toBool()});
        for (const QJsonValue& lv : to.value(QStringLiteral("linhas")).toArray()) {
            TLinhaExportada l;
            l.tipo = TipoDoCodigo(lv.toObject().value(QStringLiteral("k")).toString());
            for (const QJsonValue& c : lv.toObject().value(QStringLiteral("c")).toArray()) l.celulas.append(CelulaDoJson(c.toObject()));
            t.linhas.append(l);
        }
        d.tabelas.append(t);
    }
    for (const QJsonValue& rv : o.value(QStringLiteral("resumo")).toArray())
        d.resumo.append({rv.toObject().value(QStringLiteral("t")).toString(), CelulaDoJson(rv.toObject().value(QStringLiteral("c")).toObject())});
    return d;
}

QByteArray Csv(const TDocumentoExportado& d) {
    QString r;
    for (int i = 0; i < d.tabelas.size(); ++i) {
        const TTabelaExportada& t = d.tabelas[i];
        if (i > 0) r += QStringLiteral("\r\n");
        if (!t.titulo.isEmpty()) r += LinhaCsv({CampoCsv({t.titulo, {}, {}})});
        QStringList titulos;
        for (const TColunaExportada& c : t.colunas) titulos << CampoCsv({c.titulo, {}, {}});
        r += LinhaCsv(titulos);
        for (const TLinhaExportada& l : t.linhas) {
            QStringList campos;
            for (const TCelulaExportada& c : l.celulas) campos << CampoCsv(c);
            r += LinhaCsv(campos);
        }
    }
    if (!d.resumo.isEmpty()) r += QStringLiteral("\r\n");
    for (const TResumoExportado& s : d.resumo) r += LinhaCsv({CampoCsv({s.rotulo, {}, {}}), CampoCsv(s.valor)});
    return QByteArray("\xEF\xBB\xBF") + r.toUtf8();
}

QByteArray Xml(const TDocumentoExportado& d) {
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("relatorio"));
    w.writeAttribute(QStringLiteral("titulo"), SemControles(d.titulo));
    if (!d.subtitulo.isEmpty()) w.writeAttribute(QStringLiteral("filtros"), SemControles(d.subtitulo));
    w.writeAttribute(QStringLiteral("empresa"), SemControles(d.empresa));
    w.writeAttribute(QStringLiteral("emissao"), SemControles(d.emissao));
    for (const QString& i : d.infos) w.writeTextElement(QStringLiteral("info"), SemControles(i));
    auto celula = [&w](const QString& elemento, const QString& atributo, const QString& nome, const TCelulaExportada& c) {
        w.writeStartElement(elemento);
        if (!nome.isEmpty()) w.writeAttribute(atributo, SemControles(nome));
        if (!c.valor.isEmpty()) w.writeAttribute(Data(c) ? QStringLiteral("data") : QStringLiteral("numero"), c.valor);
        w.writeCharacters(SemControles(c.texto));
        w.writeEndElement();
    };
    for (const TTabelaExportada& t : d.tabelas) {
        w.writeStartElement(QStringLiteral("tabela"));
        if (!t.titulo.isEmpty()) w.writeAttribute(QStringLiteral("titulo"), SemControles(t.titulo));
        for (const TLinhaExportada& l : t.linhas) {
            w.writeStartElement(QStringLiteral("linha"));
            w.writeAttribute(QStringLiteral("tipo"), QString::fromLatin1(CodigoDoTipo(l.tipo)));
            const bool grupo = l.tipo == TTipoLinhaExportada::Grupo;
            for (int i = 0; i < l.celulas.size(); ++i)
                celula(QStringLiteral("valor"), QStringLiteral("coluna"), grupo ? QString() : t.colunas.value(i).titulo, l.celulas[i]);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    for (const TResumoExportado& r : d.resumo) celula(QStringLiteral("resumo"), QStringLiteral("rotulo"), r.rotulo, r.valor);
    w.writeEndElement();
    w.writeEndDocument();
    return bytes;
}

QByteArray Rtf(const TDocumentoExportado& d) {
    QString r = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n"
        "\\paperw11906\\paperh16838\\margl720\\margr720\\margt720\\margb720\\f0\\fs18\n");
    auto paragrafo = [&r](const QString& t, const QString& estilo) {
        if (!t.isEmpty()) r += QStringLiteral("\\pard{") + estilo + TextoRtf(t) + QStringLiteral("}\\par\n");
    };
    paragrafo(d.empresa, QStringLiteral("\\fs16 "));
    paragrafo(d.titulo, QStringLiteral("\\b\\fs28 "));
    paragrafo(d.subtitulo, QString());
    paragrafo(d.emissao, QStringLiteral("\\fs16 "));
    for (const QString& i : d.infos) paragrafo(i, QString());
    for (const TTabelaExportada& t : d.tabelas) {
        r += QStringLiteral("\\pard\\par\n");
        paragrafo(t.titulo, QStringLiteral("\\b\\fs22 "));
        QStringList titulos;
        QList<bool> direita;
        for (const TColunaExportada& c : t.colunas) {
            titulos << c.titulo;
            direita << c.direita;
        }
        r += LinhaRtf(titulos, direita, true);
        for (const TLinhaExportada& l : t.linhas)
            r += LinhaRtf(Textos(l.celulas), l.tipo == TTipoLinhaExportada::Grupo ? QList<bool>{} : direita,
                          l.tipo != TTipoLinhaExportada::Dado);
    }
    if (!d.resumo.isEmpty()) r += QStringLiteral("\\pard\\par\n");
    for (const TResumoExportado& s : d.resumo) r += LinhaRtf({s.rotulo, s.valor.texto}, {false, true}, true);
    r += QStringLiteral("\\pard\\par\n}\n");
    return r.toLatin1();  // every character past ASCII is already an escape
}

bool Gravar(const TDocumentoExportado& d, TFormatoExportacao f, const QString& caminho, QString& erro) {
    erro.clear();
    switch (f) {
    case TFormatoExportacao::Planilha: return GravarPlanilha(d, caminho, erro);
    case TFormatoExportacao::CSV: return GravarBytes(caminho, Csv(d), erro);
    case TFormatoExportacao::XML: return GravarBytes(caminho, Xml(d), erro);
    case TFormatoExportacao::Texto: return GravarBytes(caminho, Rtf(d), erro);
    case TFormatoExportacao::PDF: break;
    }
    erro = QStringLiteral("O PDF é gerado pelo visualizador.");
    return false;
}

QString NomeSugerido(const QString& pasta, const QString& titulo, TFormatoExportacao f, const QDateTime& quando) {
    QString nome = RelatorioHtml::NomeDoArquivo(titulo, quando);
    nome.chop(QStringLiteral(".html").size());
    return QDir(pasta).absoluteFilePath(nome + u'.' + Codigo(f));
}

QString ComExtensao(const QString& caminho, TFormatoExportacao f) {
    if (caminho.isEmpty()) return caminho;
    return QFileInfo(caminho).suffix().compare(Codigo(f), Qt::CaseInsensitive) == 0 ? caminho
                                                                                      : caminho + u'.' + Codigo(f);
}
}  // namespace ExportacaoRelatorio
