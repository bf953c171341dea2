/*
 * Parses the text of the migration book in stages: LinhasDoLivro splits it into lines,
 * SepararMigracoes groups the lines into migrations with an ID and a checksum, and QuebrarComandos
 * cuts one migration's body into commands. Blocks come in two styles, those opened by a
 * "--#migracao" header and older ones separated only by COMMIT lines. The functions keep no state
 * between calls, and the checksum and generated IDs depend on the text alone, so a change in how
 * lines are trimmed or compared changes the identity of existing migrations.
 */
#include "schema/migrations/LivroMigracoes.h"

#include <QCryptographicHash>
#include <QHash>

namespace {
// Code 32 is the space, so blanks, tabs and carriage returns all count, while a non-breaking space
// (160) does not.
bool Controle(QChar c) { return c.unicode() < 33; }

QString AparaFim(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && Controle(s[n - 1])) --n;
    return s.left(n);
}

// Trimmed of characters below code 33 at both ends.
QString Apara(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && Controle(s[i])) ++i;
    return AparaFim(s.mid(i));
}

bool TextoEmBranco(const QStringList& linhas) {
    for (const QString& l : linhas)
        if (!Apara(l).isEmpty()) return false;
    return true;
}

// Flips the block-comment flag at every "/*" (outside) or "*/" (inside).
bool AtualizarComentario(const QString& linha, bool dentro) {
    qsizetype pos = 0;
    for (;;) {
        const qsizetype achou = linha.indexOf(dentro ? QStringLiteral("*/") : QStringLiteral("/*"), pos);
        if (achou < 0) return dentro;
        dentro = !dentro;
        pos = achou + 2;
    }
}

struct TCabecalho {
    QString id;
    QString descricao;
    QChar tipo = 'U';
};

// For "--#migracao R:V_SALDO | Recria a view" the id is V_SALDO, the type 'R' and the description
// "Recria a view". Without a bar the whole rest is the id and the description stays empty. The
// caller has already checked the prefix in either case, so it is cut off by length alone.
TCabecalho LerCabecalho(const QString& aparada) {
    TCabecalho c;
    const QString resto = aparada.mid(QStringLiteral("--#migracao").size());
    const qsizetype barra = resto.indexOf(QLatin1Char('|'));
    c.id = (barra < 0 ? resto : resto.left(barra)).trimmed();
    if (barra >= 0) c.descricao = resto.mid(barra + 1).trimmed();
    if (c.id.startsWith(QStringLiteral("R:"), Qt::CaseInsensitive)) {
        c.id = c.id.mid(2).trimmed();
        c.tipo = 'R';
    }
    return c;
}

// Tables whose descriptions get the "may take long" note from Demora; the list affects the text
// shown and nothing else.
const QStringList& TabelasGrandes() {
    static const QStringList t = {QStringLiteral("VENDAS_MASTER"), QStringLiteral("VENDAS_DETALHE"),
                                  QStringLiteral("NFE_DETALHE"),   QStringLiteral("SPED_C170"),
                                  QStringLiteral("SPED_PRODUTOS"), QStringLiteral("CONTADOR"),
                                  QStringLiteral("XML_DETAIL")};
    return t;
}

// The word at a 1-based position of the line, leading blanks and tabs skipped.
QString PalavraEm(const QString& linha, int posicao) {
    qsizetype i = posicao - 1;
    while (i < linha.size() && (linha[i] == ' ' || linha[i] == '\t')) ++i;
    qsizetype fim = i;
    // The parenthesis, comma and semicolon end a word as well, so "INSERT INTO CONTADOR(ID)" read
    // from position 13 gives CONTADOR.
    static const QString separadores = QStringLiteral(" \t\r\n(,;");
    while (fim < linha.size() && !separadores.contains(linha[fim])) ++fim;
    return linha.mid(i, fim - i);
}

QString Demora(const QString& tabela) {
    return TabelasGrandes().contains(tabela, Qt::CaseInsensitive) ? QStringLiteral(" (pode demorar)") : QString();
}

// True for rulers such as "-- ======", which say nothing about a block and are passed over when it
// is described.
bool SoEnfeite(const QString& aparada) {
    static const QString enfeites = QStringLiteral("\t *-/=");
    for (QChar c : aparada)
        if (!enfeites.contains(c)) return false;
    return true;
}
}

bool EhLinhaCommit(const QString& linha) {
    const QString u = Apara(linha).toUpper();
    // "COMMIT;" and "COMMIT WORK" are accepted, but "COMMITS" is not, because the seventh
    // character must end the word.
    if (!u.startsWith(QStringLiteral("COMMIT"))) return false;
    if (u.size() == 6) return true;
    const QChar setimo = u[6];
    return setimo == ';' || setimo == ' ' || setimo == '\t';
}

QStringList LinhasDoLivro(const QByteArray& texto) {
    QString s = QString::fromUtf8(texto);
    // A byte order mark left in place would stay glued to the first line and hide a header there.
    if (s.startsWith(QChar(0xFEFF))) s.remove(0, 1);
    // A search for the pair costs far more than one for the character (the
    // book is a megabyte long, and written with plain line feeds).
    if (s.contains(QLatin1Char('\r'))) {
        // The pair must be replaced first; otherwise each Windows line end would become two line
        // feeds and add an empty line.
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    if (s.isEmpty()) return {};
    // The last line feed ends a line rather than starting another: "a\n" gives one line, and
    // "a\n\n" gives two.
    if (s.endsWith('\n')) s.chop(1);
    return s.split(QLatin1Char('\n'));
}

// Trailing blanks and blank lines are left out, so changing them keeps the checksum, while
// indentation, letter case and comments count. The line feed after each line makes joining two
// lines a change.
QString ChecksumDoCorpo(const QStringList& corpo) {
    QByteArray texto;
    for (const QString& l : corpo) {
        const QString sem = AparaFim(l);
        if (Apara(sem).isEmpty()) continue;
        texto += sem.toUtf8();
        texto += '\n';
    }
    return QString::fromLatin1(QCryptographicHash::hash(texto, QCryptographicHash::Md5).toHex());
}

// The first line with real content decides, even if it is a comment: a block opening with "--
// Ajusta o estoque" is described by that line, whatever statement follows.
QString DescreverBloco(const QStringList& linhas) {
    QString linha;
    for (const QString& l : linhas) {
        const QString t = Apara(l);
        if (!t.isEmpty() && !SoEnfeite(t)) {
            linha = t;
            break;
        }
    }
    if (linha.isEmpty()) return QStringLiteral("Bloco vazio");
    const QString u = linha.toUpper();
    auto comeca = [&](const char* p) { return u.startsWith(QLatin1String(p)); };
    if (comeca("UPDATE ")) {
        // The position is the length of the prefix plus one: "UPDATE " has 7 characters, so the
        // table name is read from 8. The calls below follow the same count.
        const QString w = PalavraEm(linha, 8);
        return QStringLiteral("Atualizando ") + w + Demora(w);
    }
    if (comeca("INSERT INTO ")) {
        const QString w = PalavraEm(linha, 13);
        return QStringLiteral("Inserindo em ") + w + Demora(w);
    }
    if (comeca("DELETE FROM ")) {
        const QString w = PalavraEm(linha, 13);
        return QStringLiteral("Removendo de ") + w + Demora(w);
    }
    if (comeca("ALTER TABLE ")) return QStringLiteral("Alterando ") + PalavraEm(linha, 13);
    if (comeca("CREATE TABLE ")) return QStringLiteral("Criando tabela ") + PalavraEm(linha, 14);
    if (comeca("CREATE SEQUENCE ")) return QStringLiteral("Criando sequence ") + PalavraEm(linha, 17);
    if (comeca("CREATE INDEX ")) return QStringLiteral("Criando indice");
    if (comeca("CREATE OR ALTER TRIGGER")) return QStringLiteral("Criando/alterando trigger");
    if (comeca("CREATE TRIGGER")) return QStringLiteral("Criando trigger");
    if (comeca("CREATE FUNCTION")) return QStringLiteral("Criando function");
    if (comeca("SET TERM")) return QStringLiteral("Bloco com EXECUTE BLOCK");
    if (comeca("EXECUTE BLOCK")) return QStringLiteral("Executando EXECUTE BLOCK");
    if (linha.size() <= 70) return linha;
    // 67 characters plus the three dots keep the description at 70.
    return linha.left(67) + QStringLiteral("...");
}

QList<TMigracao> SepararMigracoes(const QStringList& linhas, QStringList* avisos) {
    QList<TMigracao> migracoes;
    QStringList bloco;
    TCabecalho pendente;
    bool viuCabecalho = false;
    bool emComentario = false;
    QHash<QString, int> vistos;
    auto avisar = [&](const QString& t) {
        if (avisos) avisos->append(t);
    };
    // Closes the block gathered so far and resets for the next. A block with nothing but blanks
    // yields no migration, and its header is dropped with it.
    auto fechar = [&] {
        if (!TextoEmBranco(bloco)) {
            TMigracao m;
            m.Corpo = bloco;
            m.Checksum = ChecksumDoCorpo(bloco);
            if (!pendente.id.isEmpty()) {
                m.ID = pendente.id;
                m.Descricao = pendente.descricao;
                m.Tipo = pendente.tipo;
                m.Explicita = true;
            } else {
                // The ID comes from the content, so editing a block without a header turns it into
                // a different migration.
                m.ID = QStringLiteral("auto_") + m.Checksum;
                m.Descricao = DescreverBloco(bloco);
            }
            // Repeats are numbered in book order: the first keeps its ID, the second gets "_2" and
            // the third "_3". Moving identical blocks around does not change the set of IDs.
            const int n = ++vistos[m.ID];
            if (n > 1) {
                const QString novo = m.ID + QLatin1Char('_') + QString::number(n);
                if (m.Explicita)
                    avisar(QStringLiteral("ID de migracao REPETIDO: %1 (registrado como %2) - IDs explicitos devem ser unicos")
                               .arg(m.ID, novo));
                else
                    avisar(QStringLiteral("Bloco duplicado na fonte de migracoes (%1) - registrado como %2")
                               .arg(m.Descricao, novo));
                m.ID = novo;
            }
            migracoes.append(m);
        }
        bloco.clear();
        pendente = TCabecalho();
    };
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& linha = linhas[i];
        const QString t = Apara(linha);
        // The state before this line is what matters: a header inside an open block comment is
        // plain text, but one that opens a comment later on its own line is still a header.
        const bool comecouEmComentario = emComentario;
        emComentario = AtualizarComentario(linha, emComentario);
        // Only "-" upper-cases to "-": a line not starting with "--" is no header,
        // and the book's other lines need not be upper-cased to know it.
        if (!comecouEmComentario && t.startsWith(QLatin1String("--")) && t.toUpper().startsWith(QStringLiteral("--#MIGRACAO"))) {
            fechar();
            // From the first header on, COMMIT no longer separates migrations; such lines stay in
            // the body, where QuebrarComandos splits on them.
            viuCabecalho = true;
            pendente = LerCabecalho(t);
            if (pendente.id.isEmpty()) {
                avisar(QStringLiteral("Cabecalho de migracao sem ID na linha %1 - bloco tratado como legado").arg(i + 1));
                // Clears the description and type as well, so the block gets a generated ID and
                // description.
                pendente = TCabecalho();
            }
        } else if (!viuCabecalho && EhLinhaCommit(linha)) {
            fechar();
        } else {
            bloco.append(linha);
        }
    }
    // The last block has no header or COMMIT after it to close it.
    fechar();
    return migracoes;
}

// Works in two passes: COMMIT lines first divide the body into parts and are dropped, then each
// part is cut at the lines that end in a semicolon.
QList<TComandoMigracao> QuebrarComandos(const QStringList& corpo) {
    QList<QStringList> partes;
    QStringList atual;
    for (const QString& l : corpo) {
        if (EhLinhaCommit(l)) {
            if (!TextoEmBranco(atual)) partes.append(atual);
            atual.clear();
        } else {
            atual.append(l);
        }
    }
    if (!TextoEmBranco(atual)) partes.append(atual);

    QList<TComandoMigracao> comandos;
    auto acrescentar = [&](const QStringList& linhas) {
        comandos.append(TComandoMigracao{linhas, DescreverBloco(linhas)});
    };
    for (const QStringList& parte : partes) {
        bool inteira = false;
        // SET TERM changes the terminator, so semicolons inside the routine no longer end a
        // statement; one such line anywhere keeps the whole part as a single command.
        for (const QString& l : parte) inteira = inteira || Apara(l).toUpper().startsWith(QStringLiteral("SET TERM"));
        if (inteira) {
            acrescentar(parte);
            continue;
        }
        QStringList comando;
        for (const QString& l : parte) {
            const QString t = Apara(l);
            // Blank lines are skipped only before a command starts; those inside it are kept.
            if (comando.isEmpty() && t.isEmpty()) continue;
            comando.append(l);
            // A comment line ending in a semicolon does not close the command, so it stays with
            // the statement it precedes. Only line ends are examined: two statements on one line
            // remain a single command.
            if (t.endsWith(';') && !t.startsWith(QStringLiteral("--"))) {
                acrescentar(comando);
                comando.clear();
            }
        }
        // A final statement without a semicolon still becomes a command.
        if (!TextoEmBranco(comando)) acrescentar(comando);
    }
    return comandos;
}
