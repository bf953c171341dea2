#include "ui/reports/RelatorioHtml.h"

#include "core/data/ConsultaCompartilhada.h"
#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {
const QString kArea = QStringLiteral("Relatorio");
constexpr qsizetype kLogoMinimo = 4;
constexpr qsizetype kLogoMaximo = 2'097'152;

QString ClasseDeAlinhamento(TAlinRel a) {
    switch (a) {
    case TAlinRel::raDireita: return QStringLiteral(" class=\"dir\"");
    case TAlinRel::raCentro: return QStringLiteral(" class=\"cen\"");
    case TAlinRel::raEsquerda: break;
    }
    return {};
}

bool TemCampo(const QStringList& campos, const QString& nome) {
    return !nome.isEmpty() && campos.contains(nome, Qt::CaseInsensitive);
}

bool AlgumTotalizado(const QList<TColRel>& cols) {
    for (const TColRel& c : cols)
        if (c.Totalizar) return true;
    return false;
}

// A subtotal or total row: totalled columns carry their sum, the first
// other column the caption.
QString CelulasDeSoma(const QList<TColRel>& cols, const QString& legenda, bool subtotal) {
    QString r;
    for (int i = 0; i < cols.size(); ++i) {
        const TColRel& c = cols[i];
        if (c.Totalizar)
            r += QStringLiteral("<td class=\"dir\" data-l=\"") + legenda + u' ' + RelatorioHtml::EscaparAtributo(c.Titulo) +
                 QStringLiteral("\">") + RelatorioHtml::Moeda(subtotal ? c.SubTotal : c.Total) + QStringLiteral("</td>");
        else
            r += i == 0 ? QStringLiteral("<td>") + legenda + QStringLiteral("</td>") : QStringLiteral("<td></td>");
    }
    return r;
}

// A number as a spreadsheet reads it: point, no trailing zeros.
QString NumeroSimples(const Decimal& v) {
    QString t = v.ParaTexto();
    if (t.contains(u'.')) {
        while (t.endsWith(u'0')) t.chop(1);
        if (t.endsWith(u'.')) t.chop(1);
    }
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

// The same row for the export: the caption and the sums with their plain value.
TLinhaExportada LinhaDeSoma(const QList<TColRel>& cols, const QString& legenda, bool subtotal) {
    TLinhaExportada l{subtotal ? TTipoLinhaExportada::Subtotal : TTipoLinhaExportada::Total, {}};
    for (int i = 0; i < cols.size(); ++i) {
        const TColRel& c = cols[i];
        const Decimal v = subtotal ? c.SubTotal : c.Total;
        if (c.Totalizar)
            l.celulas.append({RelatorioHtml::Moeda(v), NumeroSimples(v), QStringLiteral("moeda")});
        else
            l.celulas.append({i == 0 ? legenda : QString(), {}, {}});
    }
    return l;
}

TTabelaExportada TabelaExportada(const QString& titulo, const QList<TColRel>& cols, const QList<TLinhaExportada>& linhas) {
    TTabelaExportada t{titulo, {}, linhas};
    for (const TColRel& c : cols) t.colunas.append({c.Titulo, c.Alin == TAlinRel::raDireita});
    if (AlgumTotalizado(cols)) t.linhas.append(LinhaDeSoma(cols, QStringLiteral("TOTAL"), false));
    return t;
}

QString TabelaDaSecao(const QString& titulo, const QList<TColRel>& cols, const QString& linhas, bool comGrupo) {
    if (cols.isEmpty()) return {};
    QString r;
    if (!titulo.isEmpty()) r += QStringLiteral("<h2>") + RelatorioHtml::EscaparTexto(titulo) + QStringLiteral("</h2>\n");
    r += comGrupo ? QStringLiteral("<table class=\"comgrupo\"><thead><tr>") : QStringLiteral("<table><thead><tr>");
    for (const TColRel& c : cols)
        r += QStringLiteral("<th") + ClasseDeAlinhamento(c.Alin) + u'>' + RelatorioHtml::EscaparTexto(c.Titulo) +
             QStringLiteral("</th>");
    r += QStringLiteral("</tr></thead><tbody>\n") + linhas + QStringLiteral("</tbody>");
    if (AlgumTotalizado(cols))
        r += QStringLiteral("<tfoot><tr>") + CelulasDeSoma(cols, QStringLiteral("TOTAL"), false) +
             QStringLiteral("</tr></tfoot>");
    return r + QStringLiteral("</table>\n");
}

const char* const kEstilo[] = {
    "*{box-sizing:border-box;margin:0;padding:0}", ":root{color-scheme:light}",
    "body{font-family:\"Segoe UI\",Arial,sans-serif;color:#1c2833;background:#fff;padding:18px;font-size:13px}",
    ".loader{position:fixed;inset:0;z-index:99;background:#fff;display:flex;flex-direction:column;align-items:center;justify-content:center;gap:14px}",
    ".loader.off{display:none}",
    ".spin{width:46px;height:46px;border-radius:50%;border:4px solid #e5e8ec;border-top-color:#2c3e50;animation:gira .8s linear infinite}",
    "@keyframes gira{to{transform:rotate(360deg)}}", ".ltxt{font-weight:600;font-size:15px;color:#1c2833}",
    ".lsub{font-size:12px;color:#5d6d7e}",
    "header{border-bottom:3px solid #2c3e50;padding-bottom:10px;margin-bottom:14px}",
    ".empresa{font-size:12px;color:#5d6d7e}", "h1{font-size:19px;color:#2c3e50;margin:4px 0 2px 0}",
    "h2{font-size:14px;color:#2c3e50;margin:22px 0 0 0;padding-top:8px;border-top:2px solid #e5e8ec}",
    ".sub{font-size:12px;color:#5d6d7e}", ".logo{float:right;max-height:64px;max-width:200px;margin:0 0 6px 12px}",
    ".meta{font-size:11px;color:#85929e;margin-top:4px}",
    "table{width:100%;border-collapse:collapse;margin-top:8px}",
    "th{background:#2c3e50;color:#fff;padding:7px 8px;font-size:12px;text-align:left}",
    "th.dir{text-align:right}th.cen{text-align:center}",
    "td{padding:5px 8px;border-bottom:1px solid #e5e8ec;font-size:12px}",
    "tbody tr:nth-child(even){background:#f4f6f8}", ".comgrupo tbody tr:nth-child(even){background:none}",
    "tr.grp td{background:#e8edf2;color:#2c3e50;font-weight:600;font-size:12px;padding:7px 8px;border-top:2px solid #2c3e50;border-bottom:1px solid #c8d0d8}",
    "tr.sub td{background:#f7f9fb;font-weight:bold;border-bottom:1px solid #c8d0d8}",
    ".dir{text-align:right}.cen{text-align:center}",
    "tfoot td{font-weight:bold;background:#eaeef2;border-top:2px solid #2c3e50}",
    ".infos{margin:10px 0 2px 0;padding:8px 12px;background:#f4f6f8;border-left:4px solid #2c3e50;font-size:12px;line-height:1.6}",
    ".resumo{margin:12px 0 0 auto;width:270px;font-size:12px}",
    ".resumo div{display:flex;justify-content:space-between;padding:5px 10px;border-bottom:1px solid #e5e8ec}",
    ".resumo .forte{font-size:15px;font-weight:bold;background:#eaeef2;border-top:2px solid #2c3e50;border-bottom:0}",
    ".assin{margin-top:46px;width:65%;font-size:11px}", ".assin .linha{border-top:1px solid #1c2833;margin-bottom:4px}",
    ".no-print{margin:0 0 12px 0}",
    ".no-print button{background:#2c3e50;color:#fff;border:0;padding:9px 22px;font-size:14px;border-radius:4px;cursor:pointer;margin-right:8px}",
    ".no-print .b80{background:#5d6d7e}", ".no-print .bexp{margin-left:10px;font-size:13px;color:#5d6d7e}",
    ".no-print .bexp button{background:#fff;color:#2c3e50;border:1px solid #2c3e50;padding:8px 14px;margin:0 0 0 6px}",
    ".t80{padding:2mm;font-size:12px;color:#000;font-family:Verdana,Arial,sans-serif;-webkit-print-color-adjust:exact;print-color-adjust:exact}",
    ".t80 header{border-bottom:1px dashed #000;text-align:center;padding-bottom:4px;margin-bottom:6px}",
    ".t80 h1{font-size:16px;color:#000}", ".t80 .logo{display:none}",
    ".t80 h2{font-size:13px;color:#000;margin:10px 0 0 0;padding-top:6px;border-top:1px dashed #000}",
    ".t80 .empresa,.t80 .sub{font-size:10px;color:#000;font-weight:600}", ".t80 .meta{font-size:9px;color:#000}",
    ".t80 table,.t80 tbody,.t80 tfoot,.t80 tr,.t80 td{display:block;width:100%}", ".t80 thead{display:none}",
    ".t80 tbody tr{border-bottom:1px dashed #000;padding:2px 0;background:none!important}",
    ".t80 td{border:0;padding:2px 0;font-size:12px;color:#000;font-weight:600;text-align:left!important;background:none!important}",
    ".t80 td[data-l]::before{content:attr(data-l)\": \";font-weight:700}", ".t80 td[data-l]:empty{display:none}",
    ".t80 td:not([data-l]){display:none}",
    ".t80 tr.grp td{display:block!important;border-top:1px solid #000;border-bottom:0;font-weight:700;font-size:12px;color:#000;background:none!important;padding:3px 0}",
    ".t80 tr.sub td{font-weight:700;color:#000;background:none!important}",
    ".t80 tfoot td{border-top:2px solid #000;font-size:14px;color:#000;font-weight:700;background:none!important}",
    ".t80 .infos{background:none;border:0;border-top:1px dashed #000;padding:4px 0;font-size:12px;color:#000;font-weight:700;line-height:1.45}",
    ".t80 .resumo{width:100%;margin-top:6px;color:#000;font-weight:600}",
    ".t80 .resumo div{border-bottom:1px dashed #000;padding:3px 0}",
    ".t80 .resumo .forte{font-size:15px;background:none;border-top:1px solid #000;border-bottom:0}",
    ".t80 .assin{width:100%;margin-top:28px;font-size:11px;color:#000;font-weight:600}",
    ".bzap{background:#128c7e;color:#fff;border-color:#0e6b60}",
    ".pagina{margin-top:8px;padding-top:4px;border-top:1px solid #c8d0d8;font-size:11px;color:#5d6d7e;display:flex;justify-content:space-between;gap:12px}",
    ".quebra{break-after:page;page-break-after:always}",
    "@media print{.no-print{display:none}body{padding:0}.loader{display:none!important}}",
};

// The rows as the builder appended them, one "<tr ...>...</tr>" each.
QStringList LinhasDaTabela(const QString& linhas) {
    QStringList r;
    const QString fim = QStringLiteral("</tr>\n");
    qsizetype inicio = 0;
    for (qsizetype i = linhas.indexOf(fim); i >= 0; i = linhas.indexOf(fim, inicio)) {
        r << linhas.mid(inicio, i + fim.size() - inicio);
        inicio = i + fim.size();
    }
    if (inicio < linhas.size()) r << linhas.mid(inicio);
    return r;
}

const char* const kScript[] = {
    "<script>", "function modo(m){", "var pg=document.getElementById(\"pg\");",
    "if(m==\"80\"){pg.textContent=\"@page{size:80mm auto;margin:2mm}\";document.body.classList.add(\"t80\");}",
    "else{pg.textContent=\"@page{size:A4;margin:12mm}\";document.body.classList.remove(\"t80\");}", "}",
    "var inicial=document.body.classList.contains(\"t80\")?\"80\":\"a4\";",
    "function dialogo(m){", "modo(m);", "window.print();", "modo(inicial);", "}", "function imprimir(m){",
    "if(m==\"80\"&&window.chrome&&window.chrome.webview){", "window.chrome.webview.postMessage(\"termica80\");",
    "return;}", "dialogo(m);", "}", "function enviarZap(){", "if(window.chrome&&window.chrome.webview)",
    "window.chrome.webview.postMessage(\"whatsapp\");", "}", "if(window.chrome&&window.chrome.webview)",
    "document.getElementById(\"bzap\").style.display=\"\";", "function esconderCarregando(){",
    "var e=document.getElementById(\"carregando\");", "if(e)e.classList.add(\"off\");", "}",
    "if(document.readyState==\"complete\")esconderCarregando();",
    "else window.addEventListener(\"load\",esconderCarregando);", "setTimeout(esconderCarregando,8000);", "</script>",
};

const char* const kScriptExportacao[] = {
    "<script>", "function exportar(f){", "if(window.chrome&&window.chrome.webview)",
    "window.chrome.webview.postMessage(\"exportar:\"+f);", "}", "if(window.chrome&&window.chrome.webview){",
    "var bexp=document.getElementById(\"bexp\");", "if(bexp)bexp.style.display=\"\";", "}", "</script>",
};

template <std::size_t N>
QString Linhas(const char* const (&linhas)[N]) {
    QString r;
    for (const char* l : linhas) r += QString::fromUtf8(l) + u'\n';
    return r;
}

// The company query of the data module, when one is open.
TConsultaCompartilhada* EmpresaAberta() {
    TDados* dados = TDados::Atual();
    if (!dados || !dados->Consultas) return nullptr;
    TConsultaCompartilhada& q = dados->Consultas->qryEmpresa;
    return q.Ativa() && !q.Eof() ? &q : nullptr;
}

QString TextoDaEmpresa(const QString& campo) {
    TConsultaCompartilhada* q = EmpresaAberta();
    return q && q->TemCampo(campo) ? q->Campo(campo).ComoTexto().trimmed() : QString();
}

QString LogoDaEmpresa() {
    try {
        TConsultaCompartilhada* q = EmpresaAberta();
        const QString campo = QStringLiteral("LOGOMARCA");
        if (!q || !q->TemCampo(campo) || q->Campo(campo).EhNulo()) return {};
        return RelatorioHtml::LogoComoDataUri(q->Campo(campo).ComoBytes());
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("logo do cabecalho"), MensagemDaExcecao(e));
        return {};
    }
}

QString UsuarioLogado() {
    const TDados* dados = TDados::Atual();
    return dados ? dados->vUsuario.trimmed() : QString();
}

template <class DS>
TLeituraRelatorio LeituraDe(DS& ds) {
    return {ds.NomesDosCampos(), [&ds] { ds.Primeiro(); }, [&ds] { return ds.Eof(); }, [&ds] { ds.Proximo(); },
            [&ds](const QString& n) { return ds.Campo(n); }};
}
}  // namespace

TGanchosRelatorio& GanchosRelatorio() {
    static TGanchosRelatorio ganchos;
    return ganchos;
}

namespace RelatorioHtml {
QString EscaparTexto(const QString& s) {
    QString r = s;
    r.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
    return r;
}

QString EscaparAtributo(const QString& s) { return EscaparTexto(s).replace(u'"', QStringLiteral("&quot;")); }

QString FormatarNumero(const Decimal& v, int minCasas, int maxCasas, bool agrupar) {
    const Decimal r = v.ComEscala(maxCasas);
    const int64_t m = r.Mantissa();
    QString digitos = QString::number(m < 0 ? -static_cast<quint64>(m) : static_cast<quint64>(m));
    if (digitos.size() <= maxCasas) digitos = QString(maxCasas - digitos.size() + 1, u'0') + digitos;
    QString inteira = digitos.left(digitos.size() - maxCasas);
    QString fracao = digitos.right(maxCasas);
    while (fracao.size() > minCasas && fracao.endsWith(u'0')) fracao.chop(1);
    if (agrupar)
        for (qsizetype i = inteira.size() - 3; i > 0; i -= 3) inteira.insert(i, u'.');
    const bool zero = m == 0 || (inteira.count(u'0') + inteira.count(u'.') == inteira.size() &&
                                 fracao.count(u'0') == fracao.size());
    return (m < 0 && !zero ? QStringLiteral("-") : QString()) + inteira + (fracao.isEmpty() ? QString() : u',' + fracao);
}

QString Moeda(const Decimal& v) { return FormatarNumero(v, 2, 2, true); }

QString TextoDoValor(const TCampo& campo, const QString& formato) {
    if (campo.EhNulo()) return {};
    const auto numero = [&campo]() -> std::optional<Decimal> {
        const QVariant& v = campo.Valor();
        if (v.typeId() == QMetaType::QString) return Decimal::Ler(v.toString().trimmed());
        return campo.ComoDecimal();
    };
    if (formato == QLatin1String("data")) {
        const QDate d = campo.ComoData();
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : campo.ComoTexto().trimmed();
    }
    int minCasas = 0, maxCasas = 0;
    bool agrupar = true;
    QString sufixo;
    if (formato == QLatin1String("moeda")) {
        minCasas = maxCasas = 2;
    } else if (formato == QLatin1String("qtd")) {
        maxCasas = 3;
    } else if (formato == QLatin1String("inteiro")) {
        agrupar = false;
    } else if (formato == QLatin1String("perc")) {
        minCasas = maxCasas = 2;
        sufixo = QStringLiteral("%");
    } else {
        return campo.ComoTexto().trimmed();
    }
    const std::optional<Decimal> n = numero();
    if (!n) return campo.ComoTexto().trimmed();
    return FormatarNumero(*n, minCasas, maxCasas, agrupar) + sufixo;
}

QString FormatarValor(const TCampo& campo, const QString& formato) { return EscaparTexto(TextoDoValor(campo, formato)); }

QString ValorBruto(const TCampo& campo, const QString& formato) {
    if (campo.EhNulo()) return {};
    if (formato == QLatin1String("data")) {
        const QDate d = campo.ComoData();
        return d.isValid() ? d.toString(Qt::ISODate) : QString();
    }
    if (formato != QLatin1String("moeda") && formato != QLatin1String("qtd") && formato != QLatin1String("inteiro") &&
        formato != QLatin1String("perc"))
        return {};
    const QVariant& v = campo.Valor();
    const std::optional<Decimal> n =
        v.typeId() == QMetaType::QString ? Decimal::Ler(v.toString().trimmed()) : std::optional<Decimal>(campo.ComoDecimal());
    return n ? NumeroSimples(*n) : QString();
}

QString BlocoDeExportacao(const TDocumentoExportado& d) {
    // Every "<" of the data escaped, so no text can close the block.
    QString json = QString::fromUtf8(ExportacaoRelatorio::ParaJson(d));
    json.replace(u'<', QStringLiteral("\\u003c"));
    return QStringLiteral("<script type=\"application/json\" id=\"dados-exportacao\">") + json + QStringLiteral("</script>\n");
}

QString NomeDoArquivo(const QString& titulo, const QDateTime& quando) {
    QString nome;
    for (const QChar ch : titulo) {
        const bool alfanumerico = (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9');
        if (alfanumerico)
            nome += ch;
        else if (!nome.isEmpty() && !nome.endsWith(u'_'))
            nome += u'_';
    }
    return nome + quando.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".html");
}

QString LogoComoDataUri(const QByteArray& bytes) {
    if (bytes.size() < kLogoMinimo || bytes.size() > kLogoMaximo) {
        LogAviso(kArea, QStringLiteral("logo fora do cabecalho"), QStringLiteral("tamanho %1 bytes").arg(bytes.size()));
        return {};
    }
    QString tipo;
    if (bytes.startsWith("\x89PN"))
        tipo = QStringLiteral("image/png");
    else if (bytes.startsWith("\xFF\xD8"))
        tipo = QStringLiteral("image/jpeg");
    else if (bytes.startsWith("BM"))
        tipo = QStringLiteral("image/bmp");
    else if (bytes.startsWith("GIF"))
        tipo = QStringLiteral("image/gif");
    if (tipo.isEmpty()) {
        LogAviso(kArea, QStringLiteral("logo fora do cabecalho"), QStringLiteral("formato desconhecido"));
        return {};
    }
    return QStringLiteral("data:") + tipo + QStringLiteral(";base64,") + QString::fromLatin1(bytes.toBase64());
}
}  // namespace RelatorioHtml

using namespace RelatorioHtml;

TRelatorioHtml::TRelatorioHtml(const QString& aTitulo, const QString& aSubtitulo)
    : FTitulo(aTitulo), FSubtitulo(aSubtitulo) {}

TRelatorioHtml::~TRelatorioHtml() { FecharEspera(); }

void TRelatorioHtml::AbrirEspera() {
    if (FEspera) return;
    FEspera = true;
    if (GanchosRelatorio().AbrirEspera) GanchosRelatorio().AbrirEspera(QStringLiteral("Montando ") + FTitulo);
}

void TRelatorioHtml::FecharEspera() {
    if (!FEspera) return;
    FEspera = false;
    if (GanchosRelatorio().FecharEspera) GanchosRelatorio().FecharEspera();
}

void TRelatorioHtml::AddColuna(const QString& aTitulo, const QString& aCampo, TAlinRel aAlin, const QString& aFormato,
                               bool aTotalizar) {
    FCols.append({aTitulo, aCampo, aAlin, aFormato.toLower(), aTotalizar, Decimal(), Decimal()});
}

void TRelatorioHtml::AddInfo(const QString& aTexto) { FInfos.append(aTexto); }

void TRelatorioHtml::AddResumo(const QString& aRotulo, const Decimal& aValor, bool aDestaque) {
    FResumo.append({aRotulo, aValor, aDestaque});
}

void TRelatorioHtml::NovaSecao(const QString& aTitulo) {
    FSecoes.append({FTituloSecao, FCols, FLinhas, !FCampoGrupo.isEmpty(), FLinhasExportadas});
    FTituloSecao = aTitulo;
    FCols.clear();
    FLinhas.clear();
    FLinhasExportadas.clear();
    FCampoGrupo.clear();
    FColsGrupo.clear();
}

void TRelatorioHtml::DefinirGrupo(const QString& aCampoChave) { FCampoGrupo = aCampoChave; }

void TRelatorioHtml::AddGrupoColuna(const QString& aTitulo, const QString& aCampo, TAlinRel aAlin,
                                    const QString& aFormato) {
    FColsGrupo.append({aTitulo, aCampo, aAlin, aFormato.toLower(), false, Decimal(), Decimal()});
}

void TRelatorioHtml::EmitirGrupo(const TLeituraRelatorio& ds) {
    QStringList partes;
    for (const TColRel& g : FColsGrupo) {
        if (!TemCampo(ds.campos, g.Campo)) continue;
        const QString valor = TextoDoValor(ds.campo(g.Campo), g.Formato).trimmed();
        if (valor.isEmpty()) continue;
        partes << (g.Titulo.isEmpty() ? valor : g.Titulo + QStringLiteral(": ") + valor);
    }
    const QString grupo = partes.join(QStringLiteral("   |   "));
    FLinhasExportadas.append({TTipoLinhaExportada::Grupo, {{grupo, {}, {}}}});
    FLinhas += QStringLiteral("<tr class=\"grp\"><td data-g=\"1\" colspan=\"%1\">").arg(FCols.size()) +
               EscaparTexto(grupo) + QStringLiteral("</td></tr>\n");
    ++FQtdGrupos;
    for (TColRel& c : FCols) c.SubTotal = Decimal();
}

void TRelatorioHtml::EmitirSubtotal() {
    if (!AlgumTotalizado(FCols)) return;
    FLinhas += QStringLiteral("<tr class=\"sub\">") + CelulasDeSoma(FCols, QStringLiteral("Subtotal"), true) +
               QStringLiteral("</tr>\n");
    FLinhasExportadas.append(LinhaDeSoma(FCols, QStringLiteral("Subtotal"), true));
}

void TRelatorioHtml::CarregarDataset(TConsulta& aDS) { CarregarLeitura(LeituraDe(aDS)); }
void TRelatorioHtml::CarregarDataset(TConsultaCompartilhada& aDS) { CarregarLeitura(LeituraDe(aDS)); }

void TRelatorioHtml::CarregarLeitura(const TLeituraRelatorio& ds) {
    AbrirEspera();
    const bool agrupar = TemCampo(ds.campos, FCampoGrupo);
    bool primeiro = true;
    QString grupoAnterior;
    for (ds.primeiro(); !ds.eof(); ds.proximo()) {
        if (agrupar) {
            const QString grupo = ds.campo(FCampoGrupo).ComoTexto();
            if (primeiro || grupo != grupoAnterior) {
                if (!primeiro) EmitirSubtotal();
                EmitirGrupo(ds);
                grupoAnterior = grupo;
            }
        }
        primeiro = false;
        QString linha = QStringLiteral("<tr>");
        TLinhaExportada exportada;
        for (TColRel& c : FCols) {
            const bool tem = TemCampo(ds.campos, c.Campo);
            const TCampo campo = tem ? ds.campo(c.Campo) : TCampo();
            const QString texto = tem ? TextoDoValor(campo, c.Formato) : QString();
            exportada.celulas.append({texto, tem ? ValorBruto(campo, c.Formato) : QString(), c.Formato});
            linha += QStringLiteral("<td data-l=\"") + EscaparAtributo(c.Titulo) + u'"' + ClasseDeAlinhamento(c.Alin) +
                     u'>' + EscaparTexto(texto) + QStringLiteral("</td>");
            if (c.Totalizar && tem && !campo.EhNulo()) {
                c.Total += campo.ComoDecimal();
                c.SubTotal += campo.ComoDecimal();
            }
        }
        FLinhas += linha + QStringLiteral("</tr>\n");
        FLinhasExportadas.append(exportada);
        ++FQtdLinhas;
    }
    if (agrupar && !primeiro) EmitirSubtotal();
    if (FQtdLinhas == 0) FecharEspera();
}

void TRelatorioHtml::ExecutarSQL(const QString& aSQL, const QVariantList& aParams) {
    AbrirEspera();
    TDados* dados = TDados::Atual();
    if (!dados) throw Excecao(QStringLiteral("Relatório sem conexão com o banco de dados."));
    TConsulta q(dados->Conexao, aSQL);
    QStringList nomes;
    TConsulta::TrocarParametros(aSQL, nomes);
    nomes.removeDuplicates();
    for (int i = 0; i < nomes.size() && i < aParams.size(); ++i) q.Param(nomes[i]) = aParams[i];
    q.Abrir();
    CarregarDataset(q);
}

QString TRelatorioHtml::Cabecalho() const {
    QString r = QStringLiteral("<header>\n");
    if (ComLogo) {
        const QString uri = LogoDaEmpresa();
        if (!uri.isEmpty()) r += QStringLiteral("<img class=\"logo\" alt=\"\" src=\"") + uri + QStringLiteral("\">\n");
    }
    r += QStringLiteral("<div class=\"empresa\">") + EscaparTexto(TextoDaEmpresa(QStringLiteral("RAZAO"))) +
         QStringLiteral(" &nbsp;|&nbsp; CNPJ: ") + EscaparTexto(TextoDaEmpresa(QStringLiteral("CNPJ")));
    if (!ContatoEmpresa.trimmed().isEmpty())
        r += QStringLiteral(" &nbsp;|&nbsp; ") + EscaparTexto(ContatoEmpresa.trimmed());
    r += QStringLiteral("</div>\n<h1>") + EscaparTexto(FTitulo) + QStringLiteral("</h1>\n");
    if (!FSubtitulo.isEmpty()) r += QStringLiteral("<div class=\"sub\">") + EscaparTexto(FSubtitulo) + QStringLiteral("</div>\n");
    const QString usuario = UsuarioLogado();
    r += QStringLiteral("<div class=\"meta\">Emitido em ") +
         Relogio::Agora().toString(QStringLiteral("dd/MM/yyyy HH:mm")) +
         (usuario.isEmpty() ? QString() : QStringLiteral(" por ") + EscaparTexto(usuario)) +
         QStringLiteral(" &nbsp;|&nbsp; ") + Contagem() + QStringLiteral("</div>\n</header>\n");
    return r;
}

QString TRelatorioHtml::Contagem() const {
    return FQtdGrupos > 0 ? QStringLiteral("%1 documento(s), %2 item(ns)").arg(FQtdGrupos).arg(FQtdLinhas)
                          : QStringLiteral("%1 registro(s)").arg(FQtdLinhas);
}

TDocumentoExportado TRelatorioHtml::Exportacao() const {
    TDocumentoExportado d;
    d.empresa = TextoDaEmpresa(QStringLiteral("RAZAO"));
    const QString cnpj = TextoDaEmpresa(QStringLiteral("CNPJ"));
    if (!cnpj.isEmpty()) d.empresa += QStringLiteral(" | CNPJ: ") + cnpj;
    d.titulo = FTitulo;
    d.subtitulo = FSubtitulo;
    const QString usuario = UsuarioLogado();
    d.emissao = QStringLiteral("Emitido em ") + Relogio::Agora().toString(QStringLiteral("dd/MM/yyyy HH:mm")) +
                (usuario.isEmpty() ? QString() : QStringLiteral(" por ") + usuario) + QStringLiteral(" | ") + Contagem();
    d.infos = FInfos;
    for (const TSecaoRel& s : FSecoes)
        if (!s.Cols.isEmpty()) d.tabelas.append(TabelaExportada(s.Titulo, s.Cols, s.LinhasExportadas));
    if (!FCols.isEmpty()) d.tabelas.append(TabelaExportada(FTituloSecao, FCols, FLinhasExportadas));
    for (const TResumoRel& f : FResumo) d.resumo.append({f.Rotulo, {Moeda(f.Valor), NumeroSimples(f.Valor), QStringLiteral("moeda")}});
    return d;
}

// The page's export buttons, shown only inside the viewer, which does the saving.
QString TRelatorioHtml::BotoesDeExportacao() const {
    if (Exportacoes.isEmpty()) return {};
    QString r = QStringLiteral("<span id=\"bexp\" class=\"bexp\" style=\"display:none\">Salvar como:");
    for (const TFormatoExportacao f : Exportacoes)
        r += QStringLiteral(" <button id=\"exp-%1\" onclick=\"exportar('%1')\">").arg(ExportacaoRelatorio::Codigo(f)) +
             EscaparTexto(ExportacaoRelatorio::Rotulo(f)) + QStringLiteral("</button>");
    return r + QStringLiteral("</span>");
}

QString TRelatorioHtml::Rodape() const {
    QString r;
    if (!FResumo.isEmpty()) {
        r += QStringLiteral("<div class=\"resumo\">\n");
        for (const TResumoRel& f : FResumo)
            r += (f.Destaque ? QStringLiteral("<div class=\"forte\"><span>") : QStringLiteral("<div><span>")) +
                 EscaparTexto(f.Rotulo) + QStringLiteral("</span><span>") + Moeda(f.Valor) + QStringLiteral("</span></div>\n");
        r += QStringLiteral("</div>\n");
    }
    if (!RotuloAssinatura.isEmpty())
        r += QStringLiteral("<div class=\"assin\"><div class=\"linha\"></div>") + EscaparTexto(RotuloAssinatura) +
             QStringLiteral("</div>\n");
    return r;
}

QString TRelatorioHtml::Documento() const {
    const QString titulo = EscaparTexto(FTitulo);
    QString d = QStringLiteral("<!DOCTYPE html><html lang=\"pt-BR\"><head>\n<meta charset=\"utf-8\">\n<title>") + titulo +
                QStringLiteral("</title>\n<style>\n") + Linhas(kEstilo) +
                QStringLiteral("</style>\n<style id=\"pg\">") +
                (Bobina ? QStringLiteral("@page{size:80mm auto;margin:2mm}") : QStringLiteral("@page{size:A4;margin:12mm}")) +
                QStringLiteral("</style>\n</head><body") + (Bobina ? QStringLiteral(" class=\"t80\"") : QString()) +
                QStringLiteral(">\n");
    d += QStringLiteral("<div id=\"carregando\" class=\"loader\"><div class=\"spin\"></div><div class=\"ltxt\">Montando ") +
         titulo + QStringLiteral("...</div><div class=\"lsub\">%1 registro(s)</div></div>\n").arg(FQtdLinhas);
    d += QStringLiteral(
        "<div class=\"no-print\"><button onclick=\"imprimir('a4')\">Imprimir A4</button><button class=\"b80\" "
        "onclick=\"imprimir('80')\">Imprimir 80mm (t&eacute;rmica)</button><button id=\"bzap\" class=\"bzap\" "
        "style=\"display:none\" onclick=\"enviarZap()\">Enviar WhatsApp</button>") +
         BotoesDeExportacao() + QStringLiteral("</div>\n");
    d += Cabecalho();
    if (!FInfos.isEmpty()) {
        d += QStringLiteral("<div class=\"infos\">\n");
        for (const QString& i : FInfos) d += QStringLiteral("<div>") + EscaparTexto(i) + QStringLiteral("</div>\n");
        d += QStringLiteral("</div>\n");
    }
    for (const TSecaoRel& s : FSecoes) d += TabelaDaSecao(s.Titulo, s.Cols, s.Linhas, s.ComGrupo);
    const QString fim = (Exportacoes.isEmpty() ? QString() : BlocoDeExportacao(Exportacao()) + Linhas(kScriptExportacao)) +
                        Linhas(kScript) + QStringLiteral("</body></html>\n");
    if (LinhasPorPagina > 0 && !Bobina) return d + TabelaEmPaginas() + fim;
    d += TabelaDaSecao(FTituloSecao, FCols, FLinhas, !FCampoGrupo.isEmpty());
    d += Rodape() + fim;
    return d;
}

// The main section cut into pages; the totals and the summary close the
// last page, above its footer.
QString TRelatorioHtml::TabelaEmPaginas() const {
    const QStringList linhas = LinhasDaTabela(FLinhas);
    const qsizetype paginas = std::max<qsizetype>(1, (linhas.size() + LinhasPorPagina - 1) / LinhasPorPagina);
    QList<TColRel> semTotais = FCols;
    for (TColRel& c : semTotais) c.Totalizar = false;
    QString d;
    for (qsizetype p = 0; p < paginas; ++p) {
        const bool ultima = p + 1 == paginas;
        const QString daPagina = linhas.mid(p * LinhasPorPagina, LinhasPorPagina).join(QString());
        d += TabelaDaSecao(p == 0 ? FTituloSecao : QString(), ultima ? FCols : semTotais, daPagina, !FCampoGrupo.isEmpty());
        if (ultima) d += Rodape();
        d += QStringLiteral("<div class=\"pagina") + (ultima ? QString() : QStringLiteral(" quebra")) + QStringLiteral("\"><span>") +
             EscaparTexto(LegendaDaPagina) + QString::fromUtf8("</span><span>Página: %1</span></div>\n").arg(p + 1);
    }
    return d;
}

QString TRelatorioHtml::GerarArquivo() {
    const QString pasta = PastaDoPrograma::Arquivo(QStringLiteral("Relatorio/html/"));
    if (!QDir().mkpath(pasta)) throw Excecao(QStringLiteral("Não foi possível criar a pasta ") + pasta + u'.');
    const QString caminho = pasta + NomeDoArquivo(FTitulo, Relogio::Agora());
    QString texto = Documento();
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (texto.endsWith(u'\n')) texto.chop(1);
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& linha : texto.split(u'\n')) bytes += linha.toUtf8() + "\r\n";
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size() || !arquivo.commit())
        throw Excecao(QStringLiteral("Não foi possível gravar o relatório ") + caminho + QStringLiteral(": ") +
                      arquivo.errorString());
    return caminho;
}

void TRelatorioHtml::Abrir(const std::function<void()>& aAoTermica80) {
    AbrirEspera();
    QString caminho;
    try {
        caminho = GerarArquivo();
    } catch (...) {
        FecharEspera();
        throw;
    }
    FecharEspera();
    if (GanchosRelatorio().Exibir)
        GanchosRelatorio().Exibir(caminho, FTitulo, aAoTermica80, QString(), QString());
    else
        LogAviso(kArea, QStringLiteral("visualizador ausente"), caminho);
}
