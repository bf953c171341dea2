/*
 * Rebuilds a Firebird database by backup and restore, which resets the per-table count of record
 * formats, and recognises the engine error that makes this necessary. DiagnosticarBanco measures
 * the facts into a TPreVoo and stores the first reason against running; CompactarBanco relies on
 * that stored verdict and does not measure again, so the check belongs shortly before it. The
 * compaction goes through backup, restore into a new file, comparison of two row-count snapshots
 * and two renames, and the live file keeps its name until the snapshots match.
 */
#include "schema/migrations/ManutencaoBanco.h"

#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Servicos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>
#include <QThread>
#include <cmath>

namespace {
const QString Area = QStringLiteral("Banco");

// The tables whose row counts must survive a rebuild (a fixed list).
const QStringList& TabelasDoRetrato() {
    // Both snapshots of a compaction walk this one list in this order, which is what lets
    // CompactarBanco compare them as plain strings.
    static const QStringList t = {QStringLiteral("PRODUTO"),     QStringLiteral("PESSOA"),
                                  QStringLiteral("VENDAS_MASTER"), QStringLiteral("VENDAS_DETALHE"),
                                  QStringLiteral("NFE_MASTER"),  QStringLiteral("NFCE_MASTER"),
                                  QStringLiteral("CRECEBER"),    QStringLiteral("CPAGAR")};
    return t;
}

// Pauses half a second after each failed try, so a file that stays held costs about 15 seconds (30
// x 500 ms) before the answer is false. QFile::rename does not overwrite, so an existing `para`
// also ends in false. The calling thread is blocked meanwhile.
bool RenomearComInsistencia(const QString& de, const QString& para) {
    for (int tentativa = 0; tentativa < 30; ++tentativa) {
        if (QFile::rename(de, para)) return true;
        QThread::msleep(500);
    }
    return false;
}
}

// The error is known here only by its text. ExecutaMigracao uses this test to replace the engine's
// message with the advice to compact.
bool EhErroDeVersoesDemais(const QString& erro) {
    return erro.contains(QStringLiteral("too many versions"), Qt::CaseInsensitive);
}

// Takes the name from the first line that begins with "TABLE " once its dashes are gone: "-TABLE
// PRODUTO" loses the dash, the six characters of "TABLE " are skipped and "PRODUTO" is returned.
// Without such a line the result is empty, which ExplicarLimiteDeVersoes turns into a wording
// without a name.
QString TabelaDoErroDeVersoes(const QString& erro) {
    QString t = erro;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& linha : t.split(QLatin1Char('\n'))) {
        QString l = linha.trimmed();
        // The engine's formatted status prefixes continuation lines with "-".
        while (l.startsWith(QLatin1Char('-'))) l = l.mid(1).trimmed();
        if (l.startsWith(QStringLiteral("TABLE "), Qt::CaseInsensitive)) return l.mid(6, 100).trimmed();
    }
    return {};
}

QString ExplicarLimiteDeVersoes(const QString& tabela) {
    return QStringLiteral("O Firebird guarda no máximo ") + QString::number(LimiteVersoesDeFormato) +
           QStringLiteral(" versões de estrutura por tabela, e cada alteração de coluna consome uma. ") +
           (tabela.trimmed().isEmpty() ? QStringLiteral("A tabela apontada no erro chegou ao limite")
                                       : QStringLiteral("A tabela ") + tabela + QStringLiteral(" chegou ao limite")) +
           QStringLiteral(", então ela não aceita mais nenhuma alteração - e é por "
                          "isso que esta atualização falha e vai continuar falhando a cada abertura.") +
           QStringLiteral("\n\n") +
           QStringLiteral("Não é defeito da atualização nem perda de dados: cadastros, vendas e "
                          "notas continuam todos lá. O que trava é só a mudança de estrutura.") +
           QStringLiteral("\n\n") +
           QStringLiteral("O conserto é compactar o banco - uma cópia de segurança seguida de "
                          "reconstrução, que refaz as tabelas e zera esse contador. É manutenção de "
                          "rotina, feita com o sistema fechado em todos os terminais.");
}

QList<TTabelaFormato> ContarVersoesDeFormato(TConexao& conexao, int minimo) {
    QList<TTabelaFormato> tabelas;
    try {
        // The engine's catalogue keeps one RDB$FORMATS row per format, so counting the joined rows
        // gives the number used. System tables and views are filtered out, and tables with equal
        // counts come in name order.
        TConsulta q(conexao, QStringLiteral(
                                 "SELECT TRIM(R.RDB$RELATION_NAME) AS TABELA, COUNT(F.RDB$FORMAT) AS FORMATOS "
                                 "FROM RDB$RELATIONS R JOIN RDB$FORMATS F ON F.RDB$RELATION_ID = R.RDB$RELATION_ID "
                                 "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL "
                                 "GROUP BY 1 HAVING COUNT(F.RDB$FORMAT) >= :MINIMO ORDER BY 2 DESC, 1"));
        q.Param(QStringLiteral("MINIMO")).ComoInteiro(minimo);
        q.Abrir();
        for (q.Primeiro(); !q.Eof(); q.Proximo())
            tabelas.append({q.Campo(0).ComoTexto(), q.Campo(1).ComoInteiro()});
    } catch (const std::exception& e) {
        LogErro(Area, QStringLiteral("nao foi possivel contar as versoes de formato"), MensagemDaExcecao(e));
    }
    return tabelas;
}

// A comparison of text without name resolution: this computer's own network address is not
// recognised and counts as another machine, which stops the compaction.
bool EhServidorLocal(const QString& servidor, const QString& computador) {
    const QString s = servidor.trimmed();
    return s.isEmpty() || s.startsWith(QStringLiteral("127.")) || s.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 ||
           s == QStringLiteral("::1") || s == QStringLiteral(".") ||
           (!computador.isEmpty() && s.compare(computador, Qt::CaseInsensitive) == 0);
}

QString ImpedimentoDaCompactacao(const TPreVoo& pre) {
    // This test comes first because the later ones rest on it: the free space is measured on this
    // computer's disk and says nothing about the disk of a remote server.
    if (!pre.Local)
        return QStringLiteral("Este banco fica em outra máquina") +
               (pre.Servidor.isEmpty() ? QString() : QStringLiteral(" (") + pre.Servidor + QStringLiteral(")")) +
               QStringLiteral(". A compactação troca o arquivo do banco no disco, então precisa ser "
                              "feita no próprio servidor - abra o sistema lá e repita por aqui.");
    if (pre.Conexoes > 0)
        return QStringLiteral("Ainda há %1 conexão(ões) ao banco além desta. Feche o sistema em TODOS os terminais antes "
                              "de compactar - inclusive PDV e Falador.")
            .arg(pre.Conexoes);
    // The current file already occupies its space, so this is room for the backup and the rebuilt
    // file together, plus a reserve: a database of 400 MB asks for 1000 MB free.
    const qint64 necessario = std::llround(pre.TamanhoMB * 2.5);
    // A free space of -1 means it could not be measured, and that alone does not stop the
    // compaction.
    if (pre.LivreMB >= 0 && pre.LivreMB < necessario)
        return QStringLiteral("Espaço em disco insuficiente: o banco tem %1 MB e há %2 MB livres. São necessários cerca de "
                              "%3 MB, porque a cópia de segurança e o banco reconstruído convivem com o atual até o fim da "
                              "operação.")
            .arg(pre.TamanhoMB)
            .arg(pre.LivreMB)
            .arg(necessario);
    return {};
}

// Database errors are not caught here and reach the caller. The verdict is computed last because
// it reads the fields filled before it.
TPreVoo DiagnosticarBanco(TConexao& conexao, const QString& computador) {
    TPreVoo pre;
    pre.Servidor = conexao.Params.Valor(QStringLiteral("Server")).trimmed();
    TConsulta db(conexao, QStringLiteral("SELECT MON$DATABASE_NAME, MON$PAGE_SIZE, MON$PAGES, CURRENT_CONNECTION "
                                         "FROM MON$DATABASE"));
    db.Abrir();
    pre.Caminho = db.Campo(0).ComoTexto().trimmed();
    // Page size times page count, multiplied in 64 bits and rounded down to whole megabytes: 8192
    // x 100000 bytes gives 781.
    pre.TamanhoMB = db.Campo(1).ComoInt64() * db.Campo(2).ComoInt64() / 1048576;
    const qint64 atual = db.Campo(3).ComoInt64();

    // This connection is left out by its own number, and the engine's internal attachments by the
    // system flag; otherwise the count could not reach zero.
    TConsulta outros(conexao, QStringLiteral("SELECT MON$REMOTE_ADDRESS, MON$REMOTE_PROCESS, MON$USER FROM MON$ATTACHMENTS "
                                             "WHERE MON$ATTACHMENT_ID <> :ATUAL AND COALESCE(MON$SYSTEM_FLAG, 0) = 0"));
    outros.Param(QStringLiteral("ATUAL")).ComoInteiro(atual);
    outros.Abrir();
    QStringList quem;
    for (outros.Primeiro(); !outros.Eof(); outros.Proximo()) {
        // Every attachment is counted but each name is listed once, so two attachments with the
        // same address give Conexoes = 2 and a single entry in QuemMais. The name falls back from
        // address to process to user.
        ++pre.Conexoes;
        QString q = outros.Campo(0).ComoTexto().trimmed();
        if (q.isEmpty()) q = outros.Campo(1).ComoTexto().trimmed();
        if (q.isEmpty()) q = outros.Campo(2).ComoTexto().trimmed();
        if (!quem.contains(q)) quem.append(q);
    }
    pre.QuemMais = quem.join(QStringLiteral(", "));

    // Both halves are needed: the server must be this computer, and the path it reports must be a
    // regular file here, because the final renames act on that path from this process.
    pre.Local = EhServidorLocal(pre.Servidor, computador) && QFileInfo(pre.Caminho).isFile();
    const QStorageInfo disco(QFileInfo(pre.Caminho).absolutePath());
    pre.LivreMB = disco.isValid() && disco.isReady() ? disco.bytesAvailable() / 1048576 : -1;
    pre.Impedimento = ImpedimentoDaCompactacao(pre);
    return pre;
}

// Gives text such as "PRODUTO=120;PESSOA=45;". A table that can be counted in one database and not
// in the other makes the two texts differ, and that stops the swap.
QString RetratoDoConteudo(TConexao& conexao) {
    QString retrato;
    for (const QString& tabela : TabelasDoRetrato()) {
        try {
            // A table name cannot be a query parameter, so it is joined into the text; it comes
            // from the fixed list above.
            TConsulta q(conexao, QStringLiteral("SELECT COUNT(*) FROM ") + tabela);
            q.Abrir();
            retrato += QStringLiteral("%1=%2;").arg(tabela).arg(q.Campo(0).ComoInt64());
        } catch (...) {
        }
    }
    return retrato;
}

// The new and the previous file stay in the folder of the database, so each swap is a rename
// within one folder rather than a copy. Only the last extension is dropped: "LOJA.2.FDB" gives the
// base name "LOJA.2".
TArquivosCompactacao ArquivosDaCompactacao(const QString& caminho, const QString& inicio) {
    const QFileInfo fi(caminho);
    const QString pasta = fi.absolutePath() + QLatin1Char('/');
    const QString n = fi.completeBaseName();
    return {pasta + QStringLiteral("backup/") + n + QLatin1Char('_') + inicio + QStringLiteral(".fbk"),
            pasta + n + QStringLiteral("_NOVO_") + inicio + QStringLiteral(".FDB"),
            pasta + n + QStringLiteral("_ANTES_") + inicio + QStringLiteral(".FDB")};
}

// Each false return leaves its reason in `erro`. Up to the swap a failure leaves the live file and
// the connection as they were, though a backup or a rebuilt file already written stays on disk;
// from the swap on, the connection has been told to close even when the result is false.
bool CompactarBanco(TConexao& conexao, const TPreVoo& pre, const TAndamento& andamento, QString& anterior,
                    QString& erro) {
    QElapsedTimer cronometro;
    cronometro.start();
    // Steps go to both the window and the log, while the service output passed through `eco` goes
    // to the window only. The callback may be empty.
    auto passo = [&](const QString& texto) {
        if (andamento) andamento(texto);
        LogInfo(Area, QStringLiteral("compactar"), texto);
    };
    auto falhar = [&](const QString& texto, const QString& evento = {}) {
        erro = texto;
        if (!evento.isEmpty()) LogErro(Area, evento, texto);
        return false;
    };
    if (!pre.Pode()) return falhar(pre.Impedimento);

    const TArquivosCompactacao arq =
        ArquivosDaCompactacao(pre.Caminho, Relogio::Agora().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    const QString pastaBackup = QFileInfo(arq.Backup).absolutePath();
    if (!QDir().mkpath(pastaBackup)) return falhar(QStringLiteral("Não foi possível criar a pasta ") + pastaBackup);
    const TParametrosConexao params = conexao.Params;
    const TLinhaDoServico eco = [&](const QString& l) {
        const QString t = l.trimmed();
        if (!t.isEmpty() && andamento) andamento(t);
    };

    passo(QStringLiteral("Conferindo o conteúdo atual do banco..."));
    // Counted before the backup: a row added to a listed table between this count and the backup
    // would make the snapshots differ and stop the swap.
    const QString antes = RetratoDoConteudo(conexao);
    LogInfo(Area, QStringLiteral("retrato antes"), antes);

    passo(QStringLiteral("Gerando a cópia de segurança em ") + arq.Backup);
    try {
        BackupFirebird(params, pre.Caminho, arq.Backup, eco);
    } catch (const std::exception& e) {
        return falhar(QStringLiteral("Falha ao gerar a cópia de segurança: ") + MensagemDaExcecao(e),
                      QStringLiteral("backup falhou"));
    }
    // A call that ended without an exception is not taken as proof; the file itself has to be
    // there before it is used as the source of the restore.
    if (!QFileInfo::exists(arq.Backup)) return falhar(QStringLiteral("A cópia de segurança não foi criada em ") + arq.Backup);

    passo(QStringLiteral("Cópia de segurança pronta (%1 MB).").arg(QFileInfo(arq.Backup).size() / 1048576));
    passo(QStringLiteral("Reconstruindo o banco a partir da cópia..."));
    try {
        RestoreFirebird(params, arq.Backup, arq.Novo, eco);
    } catch (const std::exception& e) {
        return falhar(QStringLiteral("Falha ao reconstruir o banco: ") + MensagemDaExcecao(e) + QStringLiteral("\n") +
                          QStringLiteral("Nada foi alterado. A cópia de segurança está em ") + arq.Backup,
                      QStringLiteral("restore falhou"));
    }
    if (!QFileInfo::exists(arq.Novo))
        return falhar(QStringLiteral("O banco reconstruído não apareceu em ") + arq.Novo + QStringLiteral(". Nada foi alterado."));

    passo(QStringLiteral("Conferindo o banco reconstruído..."));
    QString depois;
    try {
        // Opens the rebuilt file with the same parameters except the database path. It is closed
        // again before the swap, since an open database file may refuse to be renamed.
        TConexao nova;
        nova.Params = params;
        nova.Params.Definir(QStringLiteral("Database"), arq.Novo);
        nova.Conectar();
        depois = RetratoDoConteudo(nova);
        nova.Desconectar();
    } catch (const std::exception& e) {
        return falhar(QStringLiteral("O banco reconstruído não abriu: ") + MensagemDaExcecao(e) + QStringLiteral("\n") +
                          QStringLiteral("Nada foi alterado. A cópia de segurança está em ") + arq.Backup,
                      QStringLiteral("banco novo nao abriu"));
    }
    LogInfo(Area, QStringLiteral("retrato depois"), depois);
    // Any difference in the counted tables, for instance "PRODUTO=120;" against "PRODUTO=119;",
    // ends the work here with the live file still in place.
    if (antes != depois) {
        erro = QStringLiteral("A conferência não bateu: o banco reconstruído tem conteúdo diferente do atual. NADA foi alterado.") +
               QStringLiteral("\nAntes:  ") + antes + QStringLiteral("\nDepois: ") + depois;
        LogErro(Area, QStringLiteral("conferencia divergiu"), antes + QStringLiteral(" <> ") + depois);
        return false;
    }

    passo(QStringLiteral("Conferência bateu: o banco reconstruído tem o mesmo conteúdo."));
    passo(QStringLiteral("Trocando os arquivos. Não feche o sistema agora."));
    try {
        // This connection itself keeps the file in use, so it must end before the renames. An
        // error while closing is ignored because the rename below shows whether the file was let
        // go.
        conexao.Desconectar();
    } catch (...) {
    }
    // The old file is moved aside and kept. If it cannot be moved, both files still have their own
    // names, and the message tells how to finish by hand.
    if (!RenomearComInsistencia(pre.Caminho, arq.Anterior))
        return falhar(QStringLiteral("O banco reconstruído ficou pronto e conferido, mas o arquivo atual não pôde ser renomeado "
                                     "(o servidor Firebird ainda o mantém aberto).") +
                          QStringLiteral("\n\nNADA foi perdido. Para concluir à mão, com o sistema fechado: pare o serviço do "
                                         "Firebird e renomeie\n  ") +
                          pre.Caminho + QStringLiteral("   ->   ") + arq.Anterior + QStringLiteral("\n  ") + arq.Novo +
                          QStringLiteral("   ->   ") + pre.Caminho,
                      QStringLiteral("rename do original falhou"));
    // Between the two renames no file exists under the database's path. When this one fails, the
    // first is reversed so that the next start can find a database there.
    if (!RenomearComInsistencia(arq.Novo, pre.Caminho)) {
        QFile::rename(arq.Anterior, pre.Caminho);
        return falhar(QStringLiteral("Não foi possível pôr o banco reconstruído no lugar. O banco original foi devolvido e "
                                     "continua íntegro.\nO banco reconstruído ficou em ") +
                          arq.Novo,
                      QStringLiteral("rename do novo falhou"));
    }
    LogInfo(Area, QStringLiteral("compactacao concluida"),
            QStringLiteral("%1 | %2 MB | %3 ms | anterior guardado em %4")
                .arg(pre.Caminho)
                .arg(pre.TamanhoMB)
                .arg(cronometro.elapsed())
                .arg(arq.Anterior));
    anterior = arq.Anterior;
    return true;
}

// Negative is the "not measured" mark of LivreMB. From 1024 MB up the text is in GB with one
// decimal and the Brazilian comma: 1536 gives "1,5 GB".
QString TextoDeTamanho(qint64 mb) {
    if (mb < 0) return QStringLiteral("não foi possível medir");
    if (mb < 1024) return QStringLiteral("%1 MB").arg(mb);
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(mb / 1024.0, 'f', 1) + QStringLiteral(" GB");
}

// Assumes 50 MB a minute and never answers less than one minute: 480 MB gives 10, and 20 MB rounds
// to 0 and becomes 1.
int MinutosEstimados(qint64 tamanhoMB) {
    return std::max<int>(1, static_cast<int>(std::lround(tamanhoMB / 50.0)));
}
