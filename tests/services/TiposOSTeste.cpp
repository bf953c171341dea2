// The order types: a new type seeded once, field names normalised, the
// checks of statuses and transitions, coded columns typed as text, and the
// deletion that refuses used types and takes a free one's rows with it.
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
}  // namespace
