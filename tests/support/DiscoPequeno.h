#pragma once
// A file system a little larger than a database, under a folder of the test
// alone: the database is copied onto it and the test fills it until the
// engine cannot write, then frees it again. Mounting needs root (the tests
// run as root); without it the caller skips.
#include "platform/db/Consulta.h"
#include "platform/db/Conexao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/mount.h>

#include <gtest/gtest.h>

class TDiscoPequeno {
public:
    ~TDiscoPequeno() { Desmontar(); }
    // Before the test's folder goes (a mounted folder cannot be removed).
    void Desmontar() {
        if (m_montado) ::umount2(QFile::encodeName(m_pasta).constData(), MNT_DETACH);
        m_montado = false;
    }
    // Mounts room for `banco` and 2 MiB more at `pasta` and copies the
    // database there; the copy's path, empty when this user may not mount.
    QString Montar(const QString& pasta, const QString& banco) {
        m_pasta = pasta;
        QDir().mkpath(pasta);
        const qint64 kb = QFileInfo(banco).size() / 1024 + 2048;
        const QByteArray opcoes = "size=" + QByteArray::number(kb) + "k,mode=0700";
        if (::mount("tmpfs", QFile::encodeName(pasta).constData(), "tmpfs", 0, opcoes.constData()) != 0) return {};
        m_montado = true;
        const QString copia = pasta + "/loja.fdb";
        return QFile::copy(banco, copia) ? copia : QString();
    }
    // Fills what the file system has left, then the database's own free
    // pages, until the engine cannot write: the next write needs the disk.
    // `c` is a connection of the test's own to the copy.
    void Encher(TConexao& c) {
        TConsulta(c, "create table ENCHIMENTO (B blob sub_type binary)").Executar();
        QFile enchimento(m_pasta + "/enchimento");
        ASSERT_TRUE(enchimento.open(QIODevice::WriteOnly));
        const QByteArray bloco(64 * 1024, 'x');
        while (enchimento.write(bloco) == bloco.size() && enchimento.flush()) {
        }
        enchimento.close();
        // Smaller and smaller writes, each until the engine cannot place it:
        // what a failed write gave back is taken by the next size.
        bool encheu = false;
        for (const int tamanho : {32 * 1024, 4 * 1024, 256}) {
            encheu = false;
            for (int i = 0; i < 20000 && !encheu; ++i) {
                try {
                    TConsulta q(c, "insert into ENCHIMENTO (B) values (:B)");
                    q.Param("B").ComoBytes(QByteArray(tamanho, char('a' + i % 26)));
                    q.Executar();
                } catch (const EBancoDeDados& e) {
                    ASSERT_TRUE(e.DeEntradaSaida()) << e.Mensagem().toStdString();
                    encheu = true;
                }
            }
        }
        ASSERT_TRUE(encheu) << "o banco nao encheu o disco";
    }
    // Space again.
    bool Liberar() { return QFile::remove(m_pasta + "/enchimento"); }

private:
    QString m_pasta;
    bool m_montado = false;
};
