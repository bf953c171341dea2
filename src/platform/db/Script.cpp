/*
 * Splits an SQL script into statements and runs them in order on a connection. DividirScript walks
 * the text character by character, copying quoted text and comments whole so that a terminator
 * inside them does not split, and its `fechar` step decides whether each piece is dropped, changes
 * the terminator or is kept. ExecutarScript splits the entire script before the first statement
 * runs.
 */
#include "platform/db/Script.h"

#include "platform/db/Conexao.h"

#include <QRegularExpression>

namespace {
// Directives of the script runner, not statements for the server.
bool EhDiretiva(const QString& comando) {
    // The pattern must match the whole piece, so "COMMIT WORK" is a directive while "COMMENT ON
    // ..." or "SET GENERATOR ..." goes to the server.
    static const QRegularExpression re(
        QStringLiteral("^(COMMIT(\\s+WORK)?|SET\\s+AUTODDL\\b.*|SET\\s+SQL\\s+DIALECT\\b.*|SET\\s+NAMES\\b.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re.match(comando.trimmed()).hasMatch();
}

// Text without its comments, to recognise directives and empty pieces. The
// start-up splits every statement of the migration book: the expressions
// are compiled once, not at every statement.
QString SemComentarios(const QString& t) {
    static const QRegularExpression bloco(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression linha(QStringLiteral("--[^\n]*"));
    QString s = t;
    s.remove(bloco);
    s.remove(linha);
    return s.trimmed();
}
}

QStringList DividirScript(const QString& script) {
    QStringList comandos;
    QString termo = QStringLiteral(";");
    QString atual;
    const int n = script.size();
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    auto fechar = [&](const QString& texto) {
        // The stripped copy serves for recognition; the list receives the original text with its
        // comments. A piece holding nothing but comments is dropped.
        const QString util = SemComentarios(texto);
        if (util.isEmpty()) return;
        const auto m = setTerm.match(util);
        if (m.hasMatch()) {
            // In "SET TERM ^ ;" the piece ends at the ";" still in force, leaving "SET TERM ^",
            // and "^" becomes the terminator for what follows.
            termo = m.captured(1);
            return;
        }
        if (EhDiretiva(util)) return;
        comandos << texto.trimmed();
    };
    for (int i = 0; i < n;) {
        const QChar c = script[i];
        if (c == '\'' || c == '"') {
            // A doubled quote is part of the text and is stepped over in twos: in 'a''b' the scan
            // passes the inner pair and stops at the last quote. An unclosed quote takes the rest
            // of the script.
            int j = i + 1;
            while (j < n && !(script[j] == c && !(j + 1 < n && script[j + 1] == c))) j += (script[j] == c) ? 2 : 1;
            atual += script.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == '-' && i + 1 < n && script[i + 1] == '-') {
            const int j = script.indexOf('\n', i);
            const int fim = j < 0 ? n : j;
            atual += script.mid(i, fim - i);
            // The line break is left for the next turn, so it ends up in the statement and still
            // closes the comment.
            i = fim;
        } else if (c == '/' && i + 1 < n && script[i + 1] == '*') {
            const int j = script.indexOf(QStringLiteral("*/"), i + 2);
            const int fim = j < 0 ? n : j + 2;
            atual += script.mid(i, fim - i);
            i = fim;
        } else if (QStringView(script).mid(i, termo.size()) == termo) {
            // "SET TERM x y" ends with the terminator in force, whatever x is.
            fechar(atual);
            atual.clear();
            i += termo.size();
        } else {
            atual += c;
            ++i;
        }
    }
    // The last statement may come without a terminator.
    fechar(atual);
    return comandos;
}

void ExecutarScript(TConexao& conexao, const QString& script,
                    const std::function<void(int, const QString&)>& aoExecutar) {
    const QStringList comandos = DividirScript(script);
    for (int i = 0; i < comandos.size(); ++i) {
        // Called before the run, so after a failure the last index reported is that of the failing
        // statement, counted from 0 over the kept statements.
        if (aoExecutar) aoExecutar(i, comandos[i]);
        conexao.ExecutarDireto(comandos[i]);
    }
}
