/*
 * Keeps a cumulative history of release notes and shows each user the ones not seen yet.
 * MostrarNovidadesDoUsuario drives the sequence: it merges the package's file into atualizacao,
 * reads the history back, selects notes by the version stored in USUARIOS, calls the display
 * handler and then stores the newest version shown. Unicas gives the lists their shared form, one
 * entry per version with the newest first, and later steps rely on that order. Problems with files
 * or the database are logged and do not stop the caller. The last functions turn the notes into
 * RTF for display.
 */
#include "schema/update/HistoricoVersoes.h"

#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "schema/update/TravaAplicacao.h"
#include "schema/update/Versao.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <optional>

namespace {
const QString kArea = QStringLiteral("Atualizacao");
const QString kEvento = QStringLiteral("historico de versoes");
const QString kArquivo = QStringLiteral("historico-versoes.json");

// Brings mixed line breaks to CRLF. The pair is reduced before the lone CR, otherwise one CRLF
// would count as two breaks. For example, "a", CR, "b", CRLF becomes "a", CRLF, "b", as the
// trailing break is trimmed.
QString NormalizarQuebras(QString t) {
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.trimmed().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Each version once (the first one met wins), newest first.
QList<TNotaVersao> Unicas(const QList<TNotaVersao>& entrada) {
    QList<TNotaVersao> saida;
    QSet<QString> vistas;
    for (const TNotaVersao& n : entrada)
        if (!vistas.contains(n.Versao)) {
            vistas.insert(n.Versao);
            saida << n;
        }
    // Sorted by the parsed versions, not by their text.
    std::stable_sort(saida.begin(), saida.end(), [](const TNotaVersao& a, const TNotaVersao& b) {
        return TVersao::DoTexto(a.Versao).Compare(TVersao::DoTexto(b.Versao)) > 0;
    });
    return saida;
}

// Writes the shape that LerNotasDoTexto reads back; that reader looks at "versoes" and does not
// check "formato".
QByteArray ParaJson(const QList<TNotaVersao>& notas) {
    QJsonArray versoes;
    for (const TNotaVersao& n : notas)
        versoes.append(QJsonObject{{QStringLiteral("versao"), n.Versao}, {QStringLiteral("data"), n.Data}, {QStringLiteral("notas"), n.Notas}});
    QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("formato"), 1}, {QStringLiteral("versoes"), versoes}})
                          .toJson(QJsonDocument::Indented);
    // Qt indents with four spaces; the file is written with two.
    QList<QByteArray> linhas = json.split('\n');
    for (QByteArray& l : linhas) {
        int n = 0;
        while (n < l.size() && l[n] == ' ') ++n;
        // Halves only the leading spaces: a line indented by 8 comes out with 4, and spaces inside
        // values stay.
        l = QByteArray(n / 2, ' ') + l.mid(n);
    }
    return linhas.join('\n');
}

bool LerArquivo(const QString& caminho, QByteArray& saida, QString& erro) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        erro = f.errorString();
        return false;
    }
    saida = f.readAll();
    return true;
}
}

QList<TNotaVersao> LerNotasDoTexto(const QByteArray& json) {
    QJsonParseError falha{};
    // Skips a UTF-8 byte order mark, which is not part of the JSON.
    const QJsonDocument doc = QJsonDocument::fromJson(json.startsWith("\xEF\xBB\xBF") ? json.mid(3) : json, &falha);
    if (!doc.isObject()) throw Excecao(falha.errorString());
    QList<TNotaVersao> lista;
    // A missing "versoes" yields an empty list and no exception; only a document that is not an
    // object raises.
    for (const QJsonValue& v : doc.object().value(QStringLiteral("versoes")).toArray()) {
        const QJsonObject o = v.toObject();
        const TVersao versao = TVersao::DoTexto(o.value(QStringLiteral("versao")).toString());
        const QString notas = NormalizarQuebras(o.value(QStringLiteral("notas")).toString());
        if (versao.Vazia() || notas.isEmpty()) continue;
        // Stores the text written by TVersao instead of the file's spelling, so Unicas compares
        // versions in one form.
        lista << TNotaVersao{versao.Texto(), o.value(QStringLiteral("data")).toString().trimmed(), notas};
    }
    return Unicas(lista);
}

// A missing file is normal and gives an empty list silently; a file that cannot be read or parsed
// gives the same list after a warning.
QList<TNotaVersao> LerHistoricoVersoes(const QString& pastaDoPrograma) {
    const QString caminho = QDir(pastaDoPrograma).filePath(QStringLiteral("atualizacao/") + kArquivo);
    if (!QFile::exists(caminho)) return {};
    try {
        QByteArray json;
        QString erro;
        if (!LerArquivo(caminho, json, erro)) throw Excecao(erro);
        return LerNotasDoTexto(json);
    } catch (const std::exception& e) {
        LogAviso(kArea, kEvento, QStringLiteral("nao li ") + caminho + QStringLiteral(": ") + MensagemDaExcecao(e));
        return {};
    }
}

bool ConsolidarHistoricoVersoes(const QString& pastaDoPrograma) {
    const QDir pasta(pastaDoPrograma);
    const QString doPacote = pasta.filePath(kArquivo);
    if (!QFile::exists(doPacote)) return false;
    // The optional lets the constructor's exception be caught here while the lock, once taken,
    // stays held until the function returns.
    std::optional<TTravaAplicacao> trava;
    try {
        trava.emplace(pastaDoPrograma);
    } catch (const std::exception&) {
        LogAviso(kArea, kEvento, QStringLiteral("trava ocupada, fica para a proxima abertura"));
        return false;
    }
    try {
        // Looked up again under the lock, since another process may have merged and removed the
        // file in the meantime.
        if (!QFile::exists(doPacote)) return false;
        LogPasso(kArea, kEvento, QStringLiteral("consolidando ") + doPacote);
        QByteArray json;
        QString erro;
        if (!LerArquivo(doPacote, json, erro)) throw Excecao(erro);
        QList<TNotaVersao> pacote;
        // An unreadable package file counts as empty and is removed below, so it does not come
        // back as a failure at each start.
        try {
            pacote = LerNotasDoTexto(json);
        } catch (const std::exception&) {
        }
        if (pacote.isEmpty()) LogAviso(kArea, kEvento, QStringLiteral("o pacote trouxe o arquivo sem versao legivel: descartado"));
        const QList<TNotaVersao> historico = LerHistoricoVersoes(pastaDoPrograma);
        // The package comes first, so its notes win for a version found in both. A package with
        // 2.1 and 2.0 and a history with 2.0 and 1.9 give 2.1, 2.0 from the package, and 1.9.
        const QList<TNotaVersao> juntas = Unicas(pacote + historico);
        if (!juntas.isEmpty()) {
            const QString cumulativo = pasta.filePath(QStringLiteral("atualizacao/") + kArquivo);
            const QString novo = cumulativo + QStringLiteral(".novo");
            QFile f(novo);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(ParaJson(juntas)) < 0 || !f.flush())
                throw Excecao(f.errorString());
            f.close();
            // QFile::rename does not overwrite an existing file, so the old history must go before
            // the new one takes its name.
            QFile::remove(cumulativo);
            if (!QFile::rename(novo, cumulativo)) throw Excecao(QStringLiteral("nao troquei ") + cumulativo);
        }
        // Removed only after the swap succeeded. If an earlier step fails, the file stays for the
        // next start, and merging it twice adds nothing because Unicas drops repeats.
        QFile::remove(doPacote);
        LogInfo(kArea, kEvento, QStringLiteral("%1 versao(oes) no pacote, %2 no historico").arg(pacote.size()).arg(juntas.size()));
        return true;
    } catch (const std::exception& e) {
        LogAviso(kArea, kEvento, QStringLiteral("nao consolidou, tenta na proxima abertura: ") + MensagemDaExcecao(e));
        return false;
    }
}

QList<TNotaVersao> NotasDesde(const QList<TNotaVersao>& notas, const QString& vista, const QString& rodando) {
    if (rodando.trimmed().isEmpty()) return {};
    const TVersao r = TVersao::DoTexto(rodando);
    const bool temVista = !vista.trimmed().isEmpty();
    const TVersao v = TVersao::DoTexto(vista);
    QList<TNotaVersao> saida;
    for (const TNotaVersao& n : notas) {
        const TVersao nv = TVersao::DoTexto(n.Versao);
        // With seen version 1.2 and running version 1.4, notes 1.3 and 1.4 are chosen, while 1.2
        // and 1.5 are left out. A user with no seen version gets only the notes of the running
        // one, not the whole history.
        if (temVista ? (nv.Compare(r) <= 0 && nv.Compare(v) > 0) : nv.Compare(r) == 0) saida << n;
    }
    return Unicas(saida);
}

// True with an empty `vista` means the user has seen nothing yet. False means that this is unknown
// (no connection, no such user or a failed query), and `vista` should then not be used.
bool LerNovidadeVista(TConexao& conexao, int usuario, QString& vista) {
    if (!conexao.Conectado()) return false;
    try {
        TConsulta q(conexao, QStringLiteral("select NOVIDADES_VISTA from USUARIOS where CODIGO = :U"));
        q.Param(QStringLiteral("U")).ComoInteiro(usuario);
        q.Abrir();
        if (q.Eof()) return false;
        vista = q.Campo(0).ComoTexto().trimmed();
        return true;
    } catch (const std::exception& e) {
        LogAviso(kArea, kEvento, QStringLiteral("nao li o que o usuario ja viu: ") + MensagemDaExcecao(e));
        return false;
    }
}

void GravarNovidadeVista(TConexao& conexao, int usuario, const QString& versao) {
    if (!conexao.Conectado()) return;
    TTransacao& aberta = conexao.Transacao();
    std::optional<TTransacao> propria;
    // An active transaction is joined and left uncommitted, so the mark then depends on the
    // caller's commit. Otherwise a private one is started and committed here.
    if (!aberta.Ativa()) {
        propria.emplace(conexao);
        propria->Iniciar();
    }
    TTransacao& tx = propria ? *propria : aberta;
    try {
        TConsulta q(conexao, QStringLiteral("update USUARIOS set NOVIDADES_VISTA = :V where CODIGO = :U"), &tx);
        q.Param(QStringLiteral("V")).ComoTexto(versao.left(20));
        q.Param(QStringLiteral("U")).ComoInteiro(usuario);
        q.Executar();
        if (propria) propria->Commit();
    } catch (const std::exception& e) {
        // A rollback that fails as well must not escape, since the method reports trouble only
        // through the log.
        try {
            if (propria && propria->Ativa()) propria->Rollback();
        } catch (...) {
        }
        LogAviso(kArea, kEvento, QStringLiteral("nao marquei a versao vista: ") + MensagemDaExcecao(e));
    }
}

void MostrarNovidadesDoUsuario(TConexao& conexao, int usuario, const QString& pastaDoPrograma, const QString& rodando,
                               const std::function<void(const QList<TNotaVersao>&)>& mostrar) {
    // Must run before the history is read, so that notes brought by a newly installed package are
    // included.
    ConsolidarHistoricoVersoes(pastaDoPrograma);
    const QList<TNotaVersao> historico = LerHistoricoVersoes(pastaDoPrograma);
    if (historico.isEmpty()) return;
    QString vista;
    if (!LerNovidadeVista(conexao, usuario, vista)) return;
    const QList<TNotaVersao> novas = NotasDesde(historico, vista, rodando);
    if (novas.isEmpty()) return;
    LogInfo(QStringLiteral("Principal"), QStringLiteral("novidades da versao"),
            QStringLiteral("%1 versao(oes) desde %2").arg(novas.size()).arg(vista.isEmpty() ? QStringLiteral("-") : vista));
    if (mostrar) mostrar(novas);
    // The first entry is the newest, because NotasDesde returns its list through Unicas. Marking
    // comes after the display, so an exception in the handler leaves the notes unseen.
    GravarNovidadeVista(conexao, usuario, novas.first().Versao);
}

// Turns "2024-03-05" into "05/03/2024"; text of another shape is returned trimmed but otherwise
// unchanged.
QString DataParaExibir(const QString& data) {
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const QRegularExpressionMatch m = iso.match(data.trimmed());
    return m.hasMatch() ? m.captured(3) + QLatin1Char('/') + m.captured(2) + QLatin1Char('/') + m.captured(1) : data.trimmed();
}

QString EscaparRtf(const QString& texto) {
    QString s;
    for (const QChar c : texto) {
        const ushort u = c.unicode();
        // The line feed alone makes the paragraph and the CR is dropped, so each CRLF in the notes
        // gives one break.
        if (c == QLatin1Char('\n')) s += QStringLiteral("\\par ");
        else if (c == QLatin1Char('\r')) continue;
        else if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) s += QLatin1Char('\\') + c;
        else if (u >= 128) s += QStringLiteral("\\u%1?").arg(static_cast<qint16>(u));
        else s += c;
    }
    return s;
}

QString RtfDasNotas(const QList<TNotaVersao>& notas) {
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Segoe UI;}}{\\colortbl ;\\red33\\green37\\blue41;"
                                 "\\red108\\green117\\blue125;}\\f0\\fs20\\cf1 ");
    QStringList blocos;
    for (const TNotaVersao& n : notas) {
        // Sizes are in half points: the title is bold at 11 points, and the closing codes return
        // to 10 points without bold for what follows.
        QString b = QStringLiteral("\\cf1\\b\\fs22 ") + EscaparRtf(QStringLiteral("Versão ") + n.Versao) + QStringLiteral("\\b0\\fs20 ");
        // The first space ends the control word and is not shown, so three of the four spaces
        // separate the version from its date.
        if (!n.Data.isEmpty()) b += QStringLiteral("\\cf2    ") + EscaparRtf(DataParaExibir(n.Data));
        b += QStringLiteral("\\cf1\\par ") + EscaparRtf(n.Notas);
        blocos << b;
    }
    if (blocos.isEmpty())
        rtf += QStringLiteral("\\cf2 ") + EscaparRtf(QStringLiteral("Nenhuma novidade registrada ainda. Elas aparecem aqui a partir da "
                                                                    "próxima atualização do sistema."));
    else rtf += blocos.join(QStringLiteral("\\par\\par "));
    // Closes the group opened by the RTF header; braces within the notes were escaped and cannot
    // close it early.
    return rtf + QLatin1Char('}');
}
