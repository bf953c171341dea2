// The notes issued to the shop on a real server with two computers: a scan
// that meets a key another computer is listing at that moment leaves one row
// and never moves the cursor back; a computer killed after the authority took
// its manifest but before its situation was written is mended by sending again.
#include "core/data/Segredos.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/nfe/DmNFe.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/EventoNFe.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "purchases/entrada/NotaDeFornecedorXml.h"
#include "purchases/manifesto/NotasRecebidas.h"
#include "sim/sefaz/SefazSimulada.h"
#include "support/OutroComputador.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {
// This side's notes, on a data module connected as the computer `d` is.
struct TComputador {
    explicit TComputador(TDados& d, const QString& pfx, const QString& ca) : dm(d) {
        dm.DefinirPastaCertificados(pfx);
        dm.DefinirArquivoCAs(ca);
        dm.DefinirPastaEsquemas(NotasDeTeste::PastaEsquemas());
    }
    TdmNFe dm;
};

// The other computer's notes window: the authority, its certificate and the
// program folder are its parent's.
template <typename F>
int NoOutroComputador(F&& fazer) {
    PastaDoPrograma::Definir(qEnvironmentVariable("ARERAV_PASTA_PROGRAMA"));
    EnderecosSefaz::DefinirBaseDeTeste(qEnvironmentVariable("ARERAV_SEFAZ_BASE"));
    TDados d;
    ConectarOutroComputador(d);
    TComputador c(d, qEnvironmentVariable("ARERAV_PASTA_PFX"), qEnvironmentVariable("ARERAV_SEFAZ_CA"));
    QString ultimo;
    DefinirApresentadorDialogo([&](const TPedidoDialogo& p) {
        ultimo = p.mensagem;
        return TRespostaDialogo{0, {}};
    });
    TNotasRecebidas notas(d, c.dm);
    fazer(notas);
    ImprimirResultado(ultimo.simplified());
    return 0;
}

FILHO_DE_TESTE(OutroComputadorBuscaAsNotas) {
    return NoOutroComputador([](TNotasRecebidas& n) { n.Buscar([](int) {}); });
}

FILHO_DE_TESTE(OutroComputadorConfirmaANota) {
    return NoOutroComputador([](TNotasRecebidas& n) {
        n.Manifestar(qEnvironmentVariableIntValue("ARERAV_NOTA"), TTipoEventoNFe::ConfirmacaoOperacao, false);
    });
}

class ManifestoEmDoisComputadores : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        TNotasRecebidas::EsquecerPausa();
        sim = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        EnderecosSefaz::DefinirBaseDeTeste(sim->Base());
        CertificadosDeTeste::Gravar(NaPasta(QStringLiteral("loja.pfx")), CertificadosDeTeste::Pfx(kCnpjLoja, "LOJA DESTINATARIA LTDA", "pfx"));
        motor.Iniciar();
        p = CopiaMigradaNoServidor(motor);
        ExecutarNoServidor(p, QStringLiteral("update or insert into EMPRESA (CODIGO, RAZAO, CNPJ, UF, ID_UF, TIPO, ULTIMONSU) values "
                                             "(1, 'LOJA', '%1', 'SP', 35, 'JURÍDICA', '') matching (CODIGO)").arg(kCnpjLoja));
        ExecutarNoServidor(p, QStringLiteral("delete from VENDAS_PARAMETROS where EMPRESA = 1"));
        ExecutarNoServidor(p, QStringLiteral("insert into VENDAS_PARAMETROS (EMPRESA, AMBIENTE, UF, SENHACERTIFICADO) values (1, 1, 'SP', '%1')")
                                  .arg(ProtegerSegredo(QStringLiteral("pfx"))));
        segura.Params = p;
        segura.Conectar();
    }
    void TearDown() override {
        EnderecosSefaz::DefinirBaseDeTeste({});
        sim.reset();
        TesteComPasta::TearDown();
    }
    QString Chave() {
        TNotaDeTeste t;
        t.numero = 301;
        const QByteArray proc = NotaAssinada(t);
        sim->EmitirParaDestinatario(kCnpjLoja, proc, 1);
        return QString::fromLatin1(proc.mid(proc.indexOf("Id=\"NFe") + 7, 44));
    }
    void Iniciar(QProcess& outro, const QString& rotina, int nota = 0) {
        IniciarFilho(outro, rotina,
                     {{QStringLiteral("ARERAV_OUTRO_BANCO"), p.Valor(QStringLiteral("Database"))},
                      {QStringLiteral("ARERAV_OUTRO_PORTA"), p.Valor(QStringLiteral("Port"))},
                      {QStringLiteral("ARERAV_PASTA_PROGRAMA"), PastaDoPrograma::Caminho()},
                      {QStringLiteral("ARERAV_SEFAZ_BASE"), sim->Base()},
                      {QStringLiteral("ARERAV_SEFAZ_CA"), sim->ArquivoCA()},
                      {QStringLiteral("ARERAV_PASTA_PFX"), Pasta()},
                      {QStringLiteral("ARERAV_NOTA"), QString::number(nota)}});
        ASSERT_TRUE(outro.waitForStarted(30000));
    }
    // Runs the other computer while this one holds `sql` uncommitted, until
    // it waits on this one (4 s); the hold is then committed or rolled back
    // by the caller.
    void EsperarPeloOutro(QProcess& outro, TTransacao& tr, const QStringList& sql, const QString& rotina, int nota = 0) {
        tr.Iniciar();
        for (const QString& s : sql) TConsulta(segura, s, &tr).Executar();
        Iniciar(outro, rotina, nota);
        outro.waitForFinished(4000);
        ASSERT_EQ(outro.state(), QProcess::Running) << "o outro computador devia estar esperando por este: "
                                                    << outro.readAllStandardOutput().toStdString();
    }
    QString NoBanco(const QString& sql) { return Valor(p, sql); }

    std::unique_ptr<TSefazSimulada> sim;
    TServidorFirebird motor;
    TParametrosConexao p;
    TConexao segura;
};

TEST_F(ManifestoEmDoisComputadores, ChaveQueOutroComputadorListaNaHoraFicaUmaLinhaEOCursorNaoVolta) {
    const QString chave = Chave();
    // This computer is listing the same key, its cursor already further on.
    TTransacao tr(segura);
    QProcess outro;
    EsperarPeloOutro(outro, tr,
                     {QStringLiteral("insert into NFE_MANIFESTO (CODIGO, CHAVE, NUMERO, NSU, SITUACAO, FK_EMPRESA, DT_ENTRADA) "
                                     "values (900, '%1', '301', '000000000000001', 'P', 1, current_date)").arg(chave),
                      QStringLiteral("update EMPRESA set ULTIMONSU = '000000000000009' where CODIGO = 1")},
                     QStringLiteral("OutroComputadorBuscaAsNotas"));
    if (HasFatalFailure()) return;
    tr.Commit();
    const QString saida = SaidaDoOutroComputador(outro);
    EXPECT_TRUE(saida.contains(QString::fromUtf8("RESULTADO Consulta concluída: 1 documento(s) recebido(s)."))) << saida.toStdString();
    EXPECT_EQ(NoBanco(QStringLiteral("select count(*) || '|' || min(CODIGO) from NFE_MANIFESTO where CHAVE = '%1'").arg(chave)),
              QStringLiteral("1|900"));
    EXPECT_EQ(NoBanco(QStringLiteral("select trim(ULTIMONSU) from EMPRESA where CODIGO = 1")), QStringLiteral("000000000000009"));
}

TEST_F(ManifestoEmDoisComputadores, MortoDepoisDaSefazAceitarUmNovoEnvioGravaAConfirmacao) {
    const QString chave = Chave();
    ExecutarNoServidor(p, QStringLiteral("insert into NFE_MANIFESTO (CODIGO, CHAVE, NUMERO, NSU, SITUACAO, FK_EMPRESA, DT_ENTRADA) "
                                         "values (900, '%1', '301', '000000000000001', 'P', 1, current_date)").arg(chave));
    // The other computer's event reaches the authority; its situation waits on this row.
    TTransacao tr(segura);
    QProcess outro;
    EsperarPeloOutro(outro, tr, {QStringLiteral("update NFE_MANIFESTO set SITUACAO = SITUACAO where CODIGO = 900")},
                     QStringLiteral("OutroComputadorConfirmaANota"), 900);
    if (HasFatalFailure()) return;
    outro.kill();
    outro.waitForFinished(10000);
    tr.Rollback();
    ASSERT_EQ(sim->EventosDoDestinatario().size(), 1);
    EXPECT_EQ(NoBanco(QStringLiteral("select SITUACAO from NFE_MANIFESTO where CODIGO = 900")), QStringLiteral("P"));

    // Sent again from this computer: the authority already has it (573) and the row is written.
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 1;
    TComputador c(d, Pasta(), sim->ArquivoCA());
    QStringList dialogos;
    DefinirApresentadorDialogo([&](const TPedidoDialogo& x) {
        dialogos << x.mensagem;
        return TRespostaDialogo{0, {}};
    });
    TNotasRecebidas notas(d, c.dm);
    EXPECT_TRUE(notas.Manifestar(900, TTipoEventoNFe::ConfirmacaoOperacao, false));
    DefinirApresentadorDialogo({});
    EXPECT_EQ(NoBanco(QStringLiteral("select SITUACAO from NFE_MANIFESTO where CODIGO = 900")), QStringLiteral("M"));
    EXPECT_TRUE(dialogos.join('\n').contains(QStringLiteral("(573"))) << dialogos.join('\n').toStdString();
    EXPECT_EQ(sim->EventosDoDestinatario().size(), 2);
}
}  // namespace
