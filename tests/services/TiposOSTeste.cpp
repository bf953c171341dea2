// The order types: a new type seeded once, field names normalised, the
// checks of statuses and transitions, coded columns typed as text, and the
// deletion that refuses used types and takes a free one's rows with it, the
// reception checklists an order loads, the section captions and the cIndOp.
#include "services/OSDeTeste.h"
#include "services/os/TiposOS.h"

namespace {
class TiposOS : public LojaComOS {
protected:
    int NovoTipo() {
        TTipoOS t;
        t.Descricao = QStringLiteral("bicicletas");
        EXPECT_EQ(GravarTipoOS(*dados, t), QString());
        return t.Codigo;
    }
    QString Contagem(int tipo) {
        return Texto(QStringLiteral("select (select count(*) from OS_STATUS where FK_OS_TIPO = %1) || '+' || (select count(*) from "
                                    "OS_STATUS_TRANSICAO where FK_OS_TIPO = %1) from RDB$DATABASE")
                         .arg(tipo));
    }
};

TEST_F(TiposOS, TipoNovoSemeiaCincoEsete) {
    TTipoOS t;
    t.Descricao = QStringLiteral("  ");
    EXPECT_EQ(GravarTipoOS(*dados, t), "Informe a descricao do Tipo de OS!");
    const int tipo = NovoTipo();
    EXPECT_EQ(Contagem(tipo), "5+7");
    TTipoOS de = t;
    de.Codigo = tipo;
    de.Descricao = QStringLiteral("BIKES");
    EXPECT_EQ(GravarTipoOS(*dados, de), QString());
    EXPECT_EQ(Contagem(tipo), "5+7");
    EXPECT_EQ(Texto(QStringLiteral("select DESCRICAO from OS_TIPO where CODIGO = %1").arg(tipo)), "BIKES");
}

// The service object is one of its four letters; anything else is refused
// with nothing written.
TEST_F(TiposOS, ObjetoDoServicoSoNasQuatroOpcoes) {
    const int tipo = NovoTipo();
    const struct {
        const char* natureza;
        bool aceita;
    } casos[] = {{"N", true}, {"V", true}, {"I", true}, {"E", true}, {"X", false}, {"", false}, {"v", false}, {"EV", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.natureza);
        TTipoOS t = LerTipoOS(*dados, tipo);
        const QString antes = t.Natureza;
        t.Natureza = QLatin1String(c.natureza);
        EXPECT_EQ(GravarTipoOS(*dados, t).isEmpty(), c.aceita);
        EXPECT_EQ(Texto(QStringLiteral("select NATUREZA_OBJETO from OS_TIPO where CODIGO = %1").arg(tipo)),
                  c.aceita ? QLatin1String(c.natureza) : antes);
    }
}

TEST_F(TiposOS, NomeDoCampoERotulo) {
    TCampoTipoOS c;
    c.Tipo = 1;
    c.Nome = QStringLiteral(" numero de serie ");
    EXPECT_EQ(GravarCampoTipoOS(*dados, c), QString());
    EXPECT_EQ(Texto(QStringLiteral("select NOME || '|' || ROTULO from OS_TIPO_CAMPO where CODIGO = %1").arg(c.Codigo)),
              "NUMERO_DE_SERIE|NUMERO_DE_SERIE");
    c.Codigo = 0;
    c.TipoDado = QStringLiteral("X");
    EXPECT_EQ(GravarCampoTipoOS(*dados, c), "Tipo de dado invalido! Use C=texto, N=numero, D=data, L=lista.");
}

TEST_F(TiposOS, ColunaCodificadaPorTextoOuLetra) {
    const QStringList letras{"N", "B", "E"}, textos{QString::fromUtf8("Não movimenta"), "Baixa estoque", "Estorna (devolve)"};
    QString erro;
    EXPECT_EQ(LetraDigitadaOS(QStringLiteral("baixa estoque"), letras, textos, QStringLiteral("Efeito no estoque"), erro), "B");
    EXPECT_EQ(LetraDigitadaOS(QStringLiteral("e"), letras, textos, QStringLiteral("Efeito no estoque"), erro), "E");
    EXPECT_EQ(LetraDigitadaOS(QStringLiteral(""), letras, textos, QStringLiteral("Efeito no estoque"), erro), "");
    EXPECT_EQ(LetraDigitadaOS(QStringLiteral("X"), letras, textos, QStringLiteral("Efeito no estoque"), erro), "");
    EXPECT_EQ(erro, QString::fromUtf8("Efeito no estoque inválido. Opções: Não movimenta, Baixa estoque, Estorna (devolve)"));
}

TEST_F(TiposOS, StatusETransicoes) {
    const int tipo = NovoTipo();
    const int sistema = Texto(QStringLiteral("select min(CODIGO) from OS_STATUS where FK_OS_TIPO = %1").arg(tipo)).toInt();
    TStatusTipoOS s;
    s.Codigo = sistema;
    s.Tipo = tipo;
    s.Descricao = QStringLiteral("RECEBIDA");
    s.Espelho = QStringLiteral("F");
    EXPECT_EQ(GravarStatusTipoOS(*dados, s), "Status de sistema: o espelho de situacao nao pode ser alterado!");
    s.Espelho = Texto(QStringLiteral("select SITUACAO_ESPELHO from OS_STATUS where CODIGO = %1").arg(sistema));
    EXPECT_EQ(GravarStatusTipoOS(*dados, s), QString());
    EXPECT_EQ(ExcluirStatusTipoOS(*dados, sistema), "Status de sistema nao pode ser excluido!");
    TStatusTipoOS meu;
    meu.Tipo = tipo;
    meu.Descricao = QStringLiteral("AGUARDANDO PECA");
    EXPECT_EQ(GravarStatusTipoOS(*dados, meu), QString());
    meu.Espelho = QStringLiteral("z");
    EXPECT_EQ(GravarStatusTipoOS(*dados, meu), "Espelho invalido! Use O=orcamento, A=aberta, F=concluida, C=cancelada, I=faturada.");
    meu.Espelho = QStringLiteral("f");
    EXPECT_EQ(GravarStatusTipoOS(*dados, meu), QString());
    const int deOutroTipo = Texto(QStringLiteral("select min(CODIGO) from OS_STATUS where FK_OS_TIPO = 1")).toInt();
    const struct {
        int de, para;
        const char* efeito;
        const char* msg;
    } casos[] = {
        {0, meu.Codigo, "N", "Informe os codigos dos status DE e PARA (aba Status)!"},
        {meu.Codigo, meu.Codigo, "N", "Status DE e PARA devem ser diferentes!"},
        {deOutroTipo, meu.Codigo, "N", "Status DE nao pertence a este Tipo de OS!"},
        {sistema, deOutroTipo, "N", "Status PARA nao pertence a este Tipo de OS!"},
        {sistema, meu.Codigo, "Q", "Efeito de estoque invalido! Use N=nenhum, B=baixa, E=estorno."},
        {sistema, meu.Codigo, "b", ""},
    };
    for (const auto& c : casos) {
        TTransicaoTipoOS t;
        t.Tipo = tipo;
        t.De = c.de;
        t.Para = c.para;
        t.EfeitoEstoque = QLatin1String(c.efeito);
        EXPECT_EQ(GravarTransicaoTipoOS(*dados, t), QLatin1String(c.msg));
    }
    EXPECT_EQ(Contagem(tipo), "6+8");
}

TEST_F(TiposOS, ExclusaoDoTipo) {
    EXPECT_EQ(ExcluirTipoOS(*dados, 1), QString::fromUtf8("O tipo GERAL é o padrão de fábrica do sistema e não pode ser excluído!"));
    const int usado = NovoTipo();
    OS(1, "A", usado);
    EXPECT_TRUE(ExcluirTipoOS(*dados, usado).startsWith(QString::fromUtf8("Este tipo tem 1 OS vinculada(s)")));
    const int padrao = NovoTipo();
    EXPECT_EQ(DefinirTipoPadraoOS(*dados, padrao), QString());
    EXPECT_EQ(ExcluirTipoOS(*dados, padrao), QString::fromUtf8("Este tipo é o PADRÃO de uma empresa! Defina outro padrão antes de excluir."));
    const int livre = NovoTipo();
    TCampoTipoOS c;
    c.Tipo = livre;
    c.Nome = QStringLiteral("COR");
    ASSERT_EQ(GravarCampoTipoOS(*dados, c), QString());
    EXPECT_EQ(ExcluirTipoOS(*dados, livre), QString());
    EXPECT_EQ(Contagem(livre), "0+0");
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from OS_TIPO_CAMPO where FK_OS_TIPO = %1").arg(livre)), "0");
    Sql(QStringLiteral("update OS_TIPO set ATIVO = 'N' where CODIGO = %1").arg(usado));
    EXPECT_EQ(DefinirTipoPadraoOS(*dados, usado), QString::fromUtf8("Tipo INATIVO não pode ser o padrão da empresa!"));
}
// Only active questions of active checklists of the order's type reach the
// order, in the order given; bad rows are refused with nothing written.
TEST_F(TiposOS, ChecklistDoTipoChegaNaOS) {
    const int tipo = NovoTipo();
    TChecklistTipoOS recepcao, antigo;
    recepcao.Tipo = antigo.Tipo = tipo;
    recepcao.Descricao = QStringLiteral("  Recepção ");
    antigo.Descricao = QStringLiteral("Antigo");
    antigo.Ativo = false;
    ASSERT_EQ(GravarChecklistTipoOS(*dados, recepcao), QString());
    ASSERT_EQ(GravarChecklistTipoOS(*dados, antigo), QString());
    EXPECT_EQ(Texto(QStringLiteral("select DESCRICAO from OS_CHECKLIST_TEMPLATE where CODIGO = %1").arg(recepcao.Codigo)),
              QString::fromUtf8("Recepção"));
    auto item = [&](int chk, const char* texto, int ordem, bool ativo = true) {
        TItemChecklistTipoOS i;
        i.Checklist = chk;
        i.Descricao = QString::fromUtf8(texto);
        i.Ordem = ordem;
        i.Ativo = ativo;
        EXPECT_EQ(GravarItemChecklistTipoOS(*dados, i), QString()) << texto;
        return i;
    };
    item(recepcao.Codigo, "Tela trincada?", 2);
    item(recepcao.Codigo, "Liga?", 1);
    item(recepcao.Codigo, "Com capa?", 3, false);
    item(antigo.Codigo, "Pergunta aposentada", 1);

    const QString antes = Texto(QStringLiteral("select count(*) from OS_CHECKLIST_TEMPLATE_ITEM"));
    const QString longo(121, QLatin1Char('x'));
    const struct {
        int checklist;
        QString descricao;
        int ordem;
        const char* erro;
    } recusados[] = {
        {0, QStringLiteral("Liga?"), 1, "Cadastre/selecione um checklist primeiro!"},
        {987654, QStringLiteral("Liga?"), 1, "Cadastre/selecione um checklist primeiro!"},
        {recepcao.Codigo, QStringLiteral("   "), 1, "Informe a descricao do item do checklist!"},
        {recepcao.Codigo, longo, 1, "A descrição do item passa de 120 caracteres."},
        {recepcao.Codigo, QStringLiteral("Liga?"), -1, "A ordem do item vai de 0 a 99999."},
        {recepcao.Codigo, QStringLiteral("Liga?"), 2000000000, "A ordem do item vai de 0 a 99999."},
    };
    for (const auto& r : recusados) {
        TItemChecklistTipoOS i;
        i.Checklist = r.checklist;
        i.Descricao = r.descricao;
        i.Ordem = r.ordem;
        EXPECT_EQ(GravarItemChecklistTipoOS(*dados, i), QString::fromUtf8(r.erro));
    }
    TChecklistTipoOS semTipo;
    semTipo.Descricao = QStringLiteral("Sem tipo");
    EXPECT_EQ(GravarChecklistTipoOS(*dados, semTipo), "Selecione um Tipo de OS primeiro!");
    semTipo.Tipo = tipo;
    semTipo.Descricao = QStringLiteral(" ");
    EXPECT_EQ(GravarChecklistTipoOS(*dados, semTipo), "Informe a descricao do checklist!");
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from OS_CHECKLIST_TEMPLATE_ITEM")), antes);
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from OS_CHECKLIST_TEMPLATE where FK_OS_TIPO = %1").arg(tipo)), "2");

    OS(7, "A", tipo);
    OS(8, "A", 1);
    EXPECT_EQ(TOSController::CarregarChecklistNaOS(*dados, 7), 2);
    EXPECT_EQ(TOSController::CarregarChecklistNaOS(*dados, 8), 0) << "another type's checklist stays out";
    EXPECT_EQ(Texto("select list(I.DESCRICAO, '|') from (select I.DESCRICAO from OS_CHECKLIST_RESP R join "
                    "OS_CHECKLIST_TEMPLATE_ITEM I on I.CODIGO = R.FK_TEMPLATE_ITEM where R.FK_OS = 7 order by I.ORDEM) I"),
              "Liga?|Tela trincada?");
}

// A question an order answered keeps its text: its checklist and itself are
// only made inactive; an unanswered checklist goes with its questions.
TEST_F(TiposOS, ChecklistRespondidoNaoSaiDoCadastro) {
    const int tipo = NovoTipo();
    TChecklistTipoOS usado, livre;
    usado.Tipo = livre.Tipo = tipo;
    usado.Descricao = QStringLiteral("Recepção");
    livre.Descricao = QStringLiteral("Entrega");
    ASSERT_EQ(GravarChecklistTipoOS(*dados, usado), QString());
    TItemChecklistTipoOS liga, tela;
    liga.Checklist = tela.Checklist = usado.Codigo;
    liga.Descricao = QStringLiteral("Liga?");
    tela.Descricao = QStringLiteral("Tela ok?");
    ASSERT_EQ(GravarItemChecklistTipoOS(*dados, liga), QString());
    ASSERT_EQ(GravarItemChecklistTipoOS(*dados, tela), QString());
    OS(7, "A", tipo);
    ASSERT_EQ(TOSController::CarregarChecklistNaOS(*dados, 7), 2);
    ASSERT_EQ(GravarChecklistTipoOS(*dados, livre), QString());
    TItemChecklistTipoOS limpo;
    limpo.Checklist = livre.Codigo;
    limpo.Descricao = QStringLiteral("Limpo?");
    ASSERT_EQ(GravarItemChecklistTipoOS(*dados, limpo), QString());

    const QString recusa = QString::fromUtf8("Há OS com respostas a este checklist: desmarque o Ativo para aposentá-lo (as respostas ficam).");
    EXPECT_EQ(ExcluirItemChecklistTipoOS(*dados, liga.Codigo), recusa);
    EXPECT_EQ(ExcluirChecklistTipoOS(*dados, usado.Codigo), recusa);
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from OS_CHECKLIST_TEMPLATE_ITEM where FK_TEMPLATE = %1").arg(usado.Codigo)), "2");
    EXPECT_EQ(Texto("select list(D, '|') from (select I.DESCRICAO D from OS_CHECKLIST_RESP R left join OS_CHECKLIST_TEMPLATE_ITEM "
                    "I on I.CODIGO = R.FK_TEMPLATE_ITEM where R.FK_OS = 7 order by R.CODIGO)"),
              "Liga?|Tela ok?");
    Sql(QStringLiteral("delete from OS_CHECKLIST_RESP where FK_TEMPLATE_ITEM = %1").arg(tela.Codigo));
    EXPECT_EQ(ExcluirItemChecklistTipoOS(*dados, tela.Codigo), QString());
    EXPECT_EQ(ExcluirChecklistTipoOS(*dados, livre.Codigo), QString());
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from OS_CHECKLIST_TEMPLATE where CODIGO = %1").arg(livre.Codigo)), "0");
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from OS_CHECKLIST_TEMPLATE_ITEM where FK_TEMPLATE = %1").arg(livre.Codigo)), "0");
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from OS_CHECKLIST_TEMPLATE_ITEM where FK_TEMPLATE = %1").arg(usado.Codigo)), "1");
}

// The captions are trimmed and empty ones stored as nothing; the cIndOp is
// one of the list's codes, or the one the type already held.
TEST_F(TiposOS, RotulosECIndOpDoTipo) {
    const int tipo = NovoTipo();
    const struct {
        const char* problema;
        const char* cindop;
        const char* erro;
        const char* gravado;   // ROTULO_PROBLEMA | CIND_OP as stored
    } casos[] = {
        {"  Defeito relatado ", "050102", "", "Defeito relatado|050102"},
        {"", "", "", "<nulo>|<nulo>"},
        {"Sintoma", "999999", "cIndOp inválido: escolha um da lista.", "<nulo>|<nulo>"},
        {"Sintoma", "05010", "cIndOp inválido: escolha um da lista.", "<nulo>|<nulo>"},
        {"1234567890123456789012345678901234567890X", "", "Rótulo Problema passa de 40 caracteres.", "<nulo>|<nulo>"},
        {"Ação do técnico em 40 letras, acentuadas", "100301", "", "Ação do técnico em 40 letras, acentuadas|100301"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.problema);
        TTipoOS t = LerTipoOS(*dados, tipo);
        t.RotuloProblema = QString::fromUtf8(c.problema);
        t.CIndOp = QLatin1String(c.cindop);
        EXPECT_EQ(GravarTipoOS(*dados, t), QString::fromUtf8(c.erro));
        EXPECT_EQ(Texto(QStringLiteral("select coalesce(ROTULO_PROBLEMA, '<nulo>') || '|' || coalesce(CIND_OP, '<nulo>') from OS_TIPO "
                                       "where CODIGO = %1")
                            .arg(tipo)),
                  QString::fromUtf8(c.gravado));
    }
    // A code from before the list changed stays as long as it is not changed.
    Sql(QStringLiteral("update OS_TIPO set CIND_OP = '990101', ROTULO_LAUDO = 'Parecer' where CODIGO = %1").arg(tipo));
    TTipoOS t = LerTipoOS(*dados, tipo);
    EXPECT_EQ(t.CIndOp, "990101");
    EXPECT_EQ(t.RotuloLaudo, "Parecer");
    t.Descricao = QStringLiteral("bikes e patinetes");
    EXPECT_EQ(GravarTipoOS(*dados, t), QString());
    EXPECT_EQ(Texto(QStringLiteral("select CIND_OP || ROTULO_LAUDO from OS_TIPO where CODIGO = %1").arg(tipo)), "990101Parecer");
    TTipoOS outro;
    outro.Descricao = QStringLiteral("outro");
    outro.CIndOp = QStringLiteral("990101");
    EXPECT_EQ(GravarTipoOS(*dados, outro), QString::fromUtf8("cIndOp inválido: escolha um da lista."));
}
}  // namespace
