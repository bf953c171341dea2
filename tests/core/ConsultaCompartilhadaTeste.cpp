// The shared queries on a real migrated database: every statement runs, posts
// and deletes follow the commit conventions, new rows take their codes.
#include "core/DadosDeTeste.h"
#include "core/data/RegrasRegistros.h"

#include <gtest/gtest.h>

namespace {
class ConsultasCompartilhadas : public TesteComDados {};

// Queries over tables the schema does not define yet (their owners have not
// written them); everything else must run as written.
const QStringList kSemTabela = {
    QStringLiteral("qryCobranca"),    QStringLiteral("qryEntrega"),           QStringLiteral("qryCartao"),
    QStringLiteral("qryDesoneracao"), QStringLiteral("qryLCP"),               QStringLiteral("qrySped_Participante"),
    QStringLiteral("qrySped_Produto"),
};

TEST_F(ConsultasCompartilhadas, TodaConsultaComInstrucaoAbreNoEsquemaDoPrograma) {
    QStringList falhas, semTabela;
    for (const TDefinicaoConsulta& def : DefinicoesDasConsultas()) {
        if (def.sql.isEmpty()) continue;
        try {
            c->Q(def.nome).Abrir();
        } catch (const std::exception& e) {
            const QString m = QString::fromUtf8(e.what());
            if (m.contains(QLatin1String("Table unknown")) && kSemTabela.contains(def.nome))
                semTabela << def.nome;
            else
                falhas << def.nome + QStringLiteral(": ") + m;
        }
    }
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
    EXPECT_EQ(semTabela, kSemTabela) << "a tabela passou a existir: tire a consulta da lista";
}

TEST_F(ConsultasCompartilhadas, PostarEExcluirNaTelaFicamGravadosMesmoComRollbackDepois) {
    TConsultaCompartilhada& telas = c->qryTelas;
    telas.Abrir();
    dados->Transacao.Iniciar();
    telas.Inserir();
    telas.Definir(QStringLiteral("CODIGO"), 900);
    telas.Definir(QStringLiteral("TELA"), QStringLiteral("MnTeste"));
    telas.Postar();
    EXPECT_FALSE(dados->Transacao.Ativa());
    dados->Transacao.Iniciar();
    dados->Transacao.Rollback();
    EXPECT_EQ(Texto(QStringLiteral("select TELA from TELAS where CODIGO = 900")), QStringLiteral("MnTeste"));

    dados->Transacao.Iniciar();
    ASSERT_TRUE(telas.Localizar(QStringLiteral("CODIGO"), 900));
    telas.Excluir();
    EXPECT_FALSE(dados->Transacao.Ativa());
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from TELAS where CODIGO = 900")), QStringLiteral("0"));
}

TEST_F(ConsultasCompartilhadas, ConsultaSemCommitAposPostarDeixaATransacaoDoChamador) {
    Sql(QStringLiteral("insert into UNIDADE (CODIGO, DESCRICAO) values (1, 'UN')"));
    TConsultaCompartilhada& un = c->Q(QStringLiteral("qryUnidade"));
    un.Abrir();
    dados->Transacao.Iniciar();
    un.Editar();
    un.Definir(QStringLiteral("DESCRICAO"), QStringLiteral("PC"));
    un.Postar();
    EXPECT_TRUE(dados->Transacao.Ativa());
    dados->Transacao.Rollback();
    EXPECT_EQ(Texto(QStringLiteral("select DESCRICAO from UNIDADE where CODIGO = 1")), QStringLiteral("UN"));
}

TEST_F(ConsultasCompartilhadas, LinhaNovaTomaOProximoCodigoDaTabelaAoPostar) {
    Sql(QStringLiteral("insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 41, 'BEBIDAS', 'S')"));
    TConsultaCompartilhada& g = c->Q(QStringLiteral("qryGrupo"));
    g.Abrir();
    g.Inserir();
    g.Definir(QStringLiteral("DESCRICAO"), QStringLiteral("DOCES"));
    g.Definir(QStringLiteral("EMPRESA"), 1);
    g.Definir(QStringLiteral("ATIVO"), QStringLiteral("S"));
    g.Postar();
    EXPECT_EQ(g.Campo(QStringLiteral("CODIGO")).ComoInteiro(), 42);
    EXPECT_EQ(Texto(QStringLiteral("select DESCRICAO from GRUPO where CODIGO = 42")), QStringLiteral("DOCES"));
}

TEST_F(ConsultasCompartilhadas, NumeracaoDoModuloDecideOCodigo) {
    QStringList pedidos;
    c->Numerador = [&](const QString& tabela, const QString& campo) -> qint64 {
        pedidos << tabela + '.' + campo;
        return 7000;
    };
    TConsultaCompartilhada& s = c->Q(QStringLiteral("qrySabores"));
    s.Abrir();
    s.Inserir();
    s.Postar();
    EXPECT_EQ(pedidos, QStringList{QStringLiteral("SABORES.CODIGO")});
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from SABORES where CODIGO = 7000")), QStringLiteral("1"));

    // NFC-e rows take their key from the NFC-e counter.
    c->CodigoNFCe = [&](const QString& tabela) -> qint64 {
        pedidos << QStringLiteral("NFCe:") + tabela;
        return 8000;
    };
    TConsultaCompartilhada& nota = c->Q(QStringLiteral("qryNFCE_M"));
    nota.Abrir();
    nota.Inserir();
    nota.Postar();
    EXPECT_EQ(pedidos.last(), QStringLiteral("NFCe:NFCE_MASTER"));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from NFCE_MASTER where CODIGO = 8000")), QStringLiteral("1"));
}

TEST_F(ConsultasCompartilhadas, AlteracaoGravaSoAsColunasMudadasPelaChaveOriginal) {
    Sql(QStringLiteral("insert into UNIDADE (CODIGO, DESCRICAO, FK_USUARIO) values (1, 'UN', 5)"));
    TConsultaCompartilhada& un = c->Q(QStringLiteral("qryUnidade"));
    un.Abrir();
    un.Editar();
    // Another user changes a column this screen does not touch.
    Sql(QStringLiteral("update UNIDADE set FK_USUARIO = 9 where CODIGO = 1"));
    un.Definir(QStringLiteral("DESCRICAO"), QStringLiteral("CX"));
    EXPECT_EQ(un.CamposAlterados(), QStringList{QStringLiteral("DESCRICAO")});
    un.Postar();
    EXPECT_EQ(Texto(QStringLiteral("select DESCRICAO || '/' || FK_USUARIO from UNIDADE where CODIGO = 1")),
              QStringLiteral("CX/9"));
}

// The start-up posts this computer's terminal row every time; a row that is
// posted as it was read must not cost a statement (nor a catalogue read).
TEST_F(ConsultasCompartilhadas, LinhaPostadaSemMudancaNaoRodaInstrucao) {
    Sql(QStringLiteral("insert into UNIDADE (CODIGO, DESCRICAO) values (1, 'UN')"));
    TConsultaCompartilhada& un = c->Q(QStringLiteral("qryUnidade"));
    un.Abrir();
    const qint64 preparados = dados->Conexao.Comandos()->Preparacoes.load();
    un.Editar();
    un.Definir(QStringLiteral("DESCRICAO"), QStringLiteral("UN"));
    un.Postar();
    EXPECT_EQ(dados->Conexao.Comandos()->Preparacoes.load(), preparados);
    EXPECT_FALSE(dados->Transacao.Ativa());
    EXPECT_EQ(un.Campo(QStringLiteral("DESCRICAO")).ComoTexto(), QStringLiteral("UN"));
}

// The start-up and the screens read many shared queries: while nothing is
// being written they start no read-write transaction (each would be committed
// only to read), and inside a write they read what it wrote.
TEST_F(ConsultasCompartilhadas, LeituraSoAbreTransacaoDeEscritaQuandoJaSeEscreve) {
    TConsultaCompartilhada& un = c->Q(QStringLiteral("qryUnidade"));
    un.Abrir();
    const auto proxima = [&] { return Texto(QStringLiteral("select MON$NEXT_TRANSACTION from MON$DATABASE")).toLongLong(); };
    const qint64 antes = proxima();
    for (int i = 0; i < 3; ++i) un.Abrir();
    EXPECT_EQ(proxima() - antes, 1) << "so a leitura do monitoramento abriu transacao";
    EXPECT_FALSE(dados->Transacao.Ativa());

    dados->Transacao.Iniciar();
    TConsulta(dados->Conexao, QStringLiteral("insert into UNIDADE (CODIGO, DESCRICAO) values (7, 'FD')"), &dados->Transacao)
        .Executar();
    un.Abrir();
    EXPECT_TRUE(un.Localizar(QStringLiteral("CODIGO"), 7));
    dados->Transacao.Rollback();
}

TEST_F(ConsultasCompartilhadas, ReabrirFicaNaLinhaDeMesmaChave) {
    Sql(QStringLiteral("insert into UNIDADE (CODIGO, DESCRICAO) values (1, 'UN')"));
    Sql(QStringLiteral("insert into UNIDADE (CODIGO, DESCRICAO) values (2, 'KG')"));
    TConsultaCompartilhada& un = c->Q(QStringLiteral("qryUnidade"));
    un.TrocarMarcador(QStringLiteral("/*where*/"), QStringLiteral("order by CODIGO desc"));
    un.Abrir();
    ASSERT_TRUE(un.Localizar(QStringLiteral("CODIGO"), 1));
    Sql(QStringLiteral("insert into UNIDADE (CODIGO, DESCRICAO) values (3, 'CX')"));
    un.Reabrir();
    EXPECT_EQ(un.Linhas(), 3);
    EXPECT_EQ(un.Campo(QStringLiteral("DESCRICAO")).ComoTexto(), QStringLiteral("UN"));
}

TEST_F(ConsultasCompartilhadas, TextosDerivadosDasMesasEContas) {
    Sql(QStringLiteral("insert into MESAS (CODIGO, DESCRICAO, SITUACAO) values (7, 'mesa da janela', 'O')"));
    Sql(QStringLiteral("insert into MESAS (CODIGO, DESCRICAO, SITUACAO) values (12, 'comanda', 'L')"));
    Sql(QStringLiteral("insert into MESAS (CODIGO, DESCRICAO) values (13, ' balcao ')"));
    TConsultaCompartilhada& m = c->Q(QStringLiteral("qryMesas"));
    m.Abrir();
    QStringList textos;
    for (m.Primeiro(); !m.Eof(); m.Proximo())
        textos << m.Campo(QStringLiteral("VIRTUAL_MESA")).ComoTexto() + '|' + m.Campo(QStringLiteral("VIRTUAL_SITUACAO")).ComoTexto();
    EXPECT_EQ(textos, (QStringList{QStringLiteral("MESA 007|OCUPADA"), QStringLiteral("COMANDA 012|LIVRE"),
                                   QStringLiteral("BALCAO|LIVRE")}));
    EXPECT_EQ(SituacaoDaConta(QStringLiteral("X")), QString());
    EXPECT_EQ(SituacaoDoOrcamento(QStringLiteral("C")), QStringLiteral("CANCELADO"));
}

TEST_F(ConsultasCompartilhadas, ContasAReceberAbremOsRecebimentosDaLinhaAtual) {
    Sql(QStringLiteral("insert into CRECEBER (CODIGO, FKEMPRESA, VALOR) values (31, 1, 10)"));
    Sql(QStringLiteral("insert into CRRECEBIMENTO (CODIGO, FKRECEBER, VALOR_RECEBIDO) values (1, 31, 4)"));
    Sql(QStringLiteral("insert into CRRECEBIMENTO (CODIGO, FKRECEBER, VALOR_RECEBIDO) values (2, 99, 5)"));
    TConsultaCompartilhada& cr = c->Q(QStringLiteral("qryCR"));
    cr.Param(QStringLiteral("ID")) = 1;
    cr.Abrir();
    TConsultaCompartilhada& rec = c->Q(QStringLiteral("qryCRRecebimento"));
    ASSERT_TRUE(rec.Ativa());
    ASSERT_EQ(rec.Linhas(), 1);
    EXPECT_EQ(rec.Campo(QStringLiteral("CODIGO")).ComoInteiro(), 1);
}
}
