#pragma once
// Shared pieces of the local-copy tests: a program folder with a Copia folder,
// the local mode's process seams replaced (restarts recorded, waits that move
// the frozen clock and let the test play the synchronizer), and a real copy
// engine (a loopback Firebird server) serving Copia/COPIA.FDB built from the
// migrated schema, with the tables the synchronizer keeps in a copy.
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Script.h"
#include "schema/localcopy/ModoLocal.h"
#include "schema/localcopy/PoliticaLocal.h"
#include "support/Ambiente.h"
#include "support/Banco.h"
#include "support/BancoMigrado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <linux/capability.h>
#include <memory>
#include <sys/syscall.h>
#include <unistd.h>

#include "schema/Fixtures.h"

struct TReabertura {
    QString Programa;
    QStringList Argumentos;
};

class ComModoLocal : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        TBancoMigrado::Modelo();  // built with the real clock
        Relogio::Congelar(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
        m_salvo = TModoLocal::Ambiente();
        TModoLocal::Reiniciar();
        TAmbienteModoLocal& a = TModoLocal::Ambiente();
        a.IniciarProcesso = [this](const QString& p, const QStringList& args, const QString&, QString& erro) {
            if (!iniciarDeixa) {
                erro = QStringLiteral("sem permissao");
                return false;
            }
            reaberturas.append({p, args});
            return true;
        };
        a.Esperar = [this](int ms) {
            Relogio::Avancar(ms);
            esperado += ms;
            if (aoEsperar) aoEsperar();
        };
        a.Terminar = [this] { ++terminados; };
        a.TerminarJa = [this] { ++terminadosJa; };
        a.IniciarVigia = [this] { ++vigias; };
        a.LiberarInstancia = [this] { ++liberadas; };
        a.RetomarInstancia = [this] { ++retomadas; };
        a.NomeDoComputador = [] { return QStringLiteral("CAIXA01"); };
        a.IdDoNo = [this] { return idDoNo; };
        a.LerServidor = [this] { return leitura; };
        a.ServidorSemResposta = [this] { return semResposta; };
        QDir().mkpath(NaPasta(QStringLiteral("Copia")));
    }
    void TearDown() override {
        TModoLocal::Ambiente() = m_salvo;
        TModoLocal::Reiniciar();
        PoliticaNumeracaoLocal() = TPoliticaNumeracaoLocal{};
        Relogio::Soltar();
        TesteComPasta::TearDown();
    }

    QString Copia(const QString& nome) const { return NaPasta(QStringLiteral("Copia/") + nome); }
    void GravarCopiaIni(const QString& texto) { GravarTexto(Copia(QStringLiteral("copia.ini")), texto); }
    void CriarArquivoDaCopia() { GravarTexto(Copia(QStringLiteral("COPIA.FDB")), QStringLiteral("x")); }

    // The copy database served by `motor`, with the synchronizer's tables.
    void MontarCopia(TServidorFirebird& motor, const QString& estado = QStringLiteral("M"), int versao = 2) {
        const QString destino = Copia(QStringLiteral("COPIA.FDB"));
        QFile::remove(destino);
        ASSERT_TRUE(QFile::copy(TBancoMigrado::Modelo(), destino));
        QFile(destino).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        GravarTexto(NaPasta(QStringLiteral("Banco.ini")),
                    bancoIni + QStringLiteral("[COPIA]\r\nPORTA=%1\r\n").arg(motor.Porta()));
        auto c = ConectarNaCopia();
        ExecutarScript(*c, QStringLiteral(
            "create table SYNC_LOCAL_ESTADO (ID integer not null primary key, ESTADO char(1), VERSAO integer, "
            "PEDIDO char(1), PEDIDO_EM timestamp, PEDIDO_POR varchar(100));\n"
            "create table SYNC_LOCAL_TX (SEQ bigint not null primary key, ESTADO char(1), ERRO varchar(200));\n"
            "create table SYNC_LOCAL_RESERVA (TABELA varchar(31) not null, INICIO bigint not null, FIM bigint, "
            "PROXIMO bigint, primary key (TABELA, INICIO));\n"
            "commit;\n"
            "insert into SYNC_LOCAL_ESTADO (ID, ESTADO, VERSAO) values (1, '%1', %2);\n"
            "commit;\n").arg(estado).arg(versao));
    }
    std::unique_ptr<TConexao> ConectarNaCopia() {
        auto c = std::make_unique<TConexao>();
        TModoLocal::ParametrosDaCopia(c->Params);
        c->Conectar();
        return c;
    }
    QVariant ValorNaCopia(const QString& sql) {
        auto c = ConectarNaCopia();
        TConsulta q(*c, sql);
        q.Abrir();
        return q.Eof() ? QVariant() : q.Campo(0).Valor();
    }
    void ExecutarNaCopia(const QString& sql) {
        auto c = ConectarNaCopia();
        ExecutarScript(*c, sql + QStringLiteral(";\ncommit;\n"));
    }

    QList<TReabertura> reaberturas;
    bool iniciarDeixa = true;
    int terminados = 0, terminadosJa = 0, vigias = 0, liberadas = 0, retomadas = 0;
    qint64 esperado = 0;
    std::function<void()> aoEsperar;
    TLeituraServidor leitura;
    bool semResposta = false;
    QString idDoNo;
    QString bancoIni;  // written before the [COPIA] section of Banco.ini

private:
    TAmbienteModoLocal m_salvo;
};

// While it lives, this thread reads and writes files by their permission bits
// even as root (the capabilities that override them are set aside), so a file
// made write-only really cannot be read.
class TSemPassarPorCima {
public:
    TSemPassarPorCima() {
        m_cab.version = _LINUX_CAPABILITY_VERSION_3;
        m_cab.pid = 0;
        m_ok = ::syscall(SYS_capget, &m_cab, m_antes) == 0;
        if (!m_ok) return;
        __user_cap_data_struct depois[2] = {m_antes[0], m_antes[1]};
        depois[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_ok = ::syscall(SYS_capset, &m_cab, depois) == 0;
    }
    ~TSemPassarPorCima() {
        if (m_ok) ::syscall(SYS_capset, &m_cab, m_antes);
    }
    bool Ativo() const { return m_ok; }

private:
    __user_cap_header_struct m_cab{};
    __user_cap_data_struct m_antes[2]{};
    bool m_ok = false;
};
