// A new shop's first day, through the real program on a display of the shop's
// size, driven only by keys and clicks: first run on an empty database, the
// company, the first user, the login, the configuration centre, a restart,
// the products, and the till's sale with its NFC-e authorised by the simulated
// authority. Each stage is a short function of steps, so a later stage (the
// register's closing) is one more function called at the end.
#include "jornada/LojaDaJornada.h"

#include <QElapsedTimer>
#include <QJsonDocument>

TEST_F(Jornada, PrimeiroDiaDaLoja) {
    const std::vector<std::function<void()>> etapas = {
        [&] { PrimeiraExecucao(); }, [&] { Entrar(); },   [&] { PrimeiroRelatorio(); }, [&] { Configurar(); },
        [&] { Reiniciar(); },        [&] { ImportarIBPT(); }, [&] { Produtos(); }, [&] { Vender(); },
        [&] { Pagar(); },            [&] { Reimprimir(); },   [&] { Sangria(); }, [&] { FecharCaixa(); },
        [&] { Terminais(); },        [&] { AbrirDeNovo(); },
    };
    try {
        for (const auto& etapa : etapas) {
            etapa();
            if (HasFailure()) return;
        }
    } catch (const TJornada::TParada&) {
        return;
    }
    const auto valor = [&](const char* sql) { return Valor(QString::fromUtf8(sql)).toStdString(); };
    // One sale, concluded with its change and both payments.
    EXPECT_EQ(valor("select count(*) || '/' || max(TOTAL) || '/' || max(TROCO) from VENDAS_MASTER where SITUACAO = 'F'"), "1/10.00/14.00");
    EXPECT_EQ(valor("select list(ID_FORMA || ':' || VALOR || ':' || cast(TROCO as numeric(15, 2)), ' ') from (select * from "
                    "VENDAS_FPG where VALOR > 0 order by ID_FORMA)"),
              "1:20.00:14.00 4:4.00:0.00");
    // Its lines, and the stock moved once (the cancelled item's came back).
    EXPECT_EQ(valor("select list(ID_PRODUTO || 'x' || cast(QTD as integer), ' ') from (select * from VENDAS_DETALHE order by ITEM)"), "1x4");
    EXPECT_EQ(valor("select list(cast(QTD_ATUAL as integer), ' ') from (select QTD_ATUAL from PRODUTO order by CODIGO)"), "6 10");
    // The NFC-e authorised with its protocol, once.
    EXPECT_EQ(valor("select count(*) || '/' || max(SITUACAO) || '/' || max(char_length(trim(PROTOCOLO))) || '/' || max(FK_VENDA) "
                    "from NFCE_MASTER"),
              "1/T/15/1");
    // The first shift closed once with the counted cash; the next one open.
    EXPECT_EQ(valor("select count(*) || '/' || max(SAIDA) || '/' || max(HISTORICO) from RESUMO_CAIXA where FLAG = 'B'"),
              "1/56.00/FECHAMENTO DE CAIXA");
    // The cash book, every row on the general cash account and its own plan
    // account: the fund out at each opening, the withdrawal in, the shift's
    // takings at the closing, then the general-cash settlement.
    EXPECT_EQ(valor("select list(trim(DOC) || ' ' || PLANO || ' ' || coalesce(FKCONTA, 0) || ' ' || ENTRADA || '/' || SAIDA, ' | ') "
                    "from (select coalesce(C.DOC, '') as DOC, coalesce(trim(P.DESCRICAO), '-') as PLANO, C.FKCONTA, C.ENTRADA, "
                    "C.SAIDA from CAIXA C left join PLANO P on P.CODIGO = C.FKPLANO where C.TIPO_MOVIMENTO = 'VA' order by C.CODIGO)"),
              "ABRE.1 ABERTURA DE CAIXA 1 0.00/100.00 | RET.3 RETIRADA DE CAIXA 1 50.00/0.00 | CX.2 VENDAS DE MERCADORIAS 1 10.00/0.00 | "
              "RFUNDO.1 ABERTURA DE CAIXA 1 100.00/0.00 | RSANG.1 RETIRADA DE CAIXA 1 0.00/50.00 | ABRE.2 ABERTURA DE CAIXA 1 0.00/80.00");
}

// After a login the program's test socket tells how long that login's
// password comparison took, and nothing else: no text, no salt, no digest.
TEST_F(Jornada, SondaDizSoADuracaoDaDerivacaoDoLogin) {
    QElapsedTimer login;
    try {
        PrimeiraExecucao();
        if (HasFailure()) return;
        login.start();
        Entrar();
        if (HasFailure()) return;
    } catch (const TJornada::TParada&) {
        return;
    }
    const double ateAqui = double(login.nsecsElapsed()) / 1e6;
    const QJsonObject resposta = jornada->Perguntar("DERIVACAO");
    EXPECT_EQ(resposta.keys(), QStringList{"ms"});
    EXPECT_GT(resposta["ms"].toDouble(), 0.0);
    EXPECT_LT(resposta["ms"].toDouble(), ateAqui) << "a duracao e a desta entrada";
    const QString texto = QString::fromUtf8(QJsonDocument(resposta).toJson(QJsonDocument::Compact));
    const QString armazenada = Valor("select SENHA from USUARIOS where LOGIN = 'DONO'");
    ASSERT_TRUE(armazenada.startsWith("$pbkdf2-sha256$"));
    QStringList pedacos = armazenada.split('$', Qt::SkipEmptyParts).mid(2);  // the salt and the digest
    pedacos << kSenha << kSenha.toUpper();
    for (const QString& p : pedacos) EXPECT_FALSE(texto.contains(p)) << p.toStdString();
}

// Paid by card, the program killed before the confirmation: the next start
// undoes the approval at the card network before charging anything, and the
// sale is paid again by cards that are then confirmed.
TEST_F(Jornada, CartaoSemConfirmacaoDesfeitoNaVoltaDoPrograma) {
    const std::vector<std::function<void()>> etapas = {
        [&] { PrimeiraExecucao(); }, [&] { Entrar(); },
        [&] { Configurar(); },       [&] { LigarTerminalDeCartao(); },
        [&] { Reiniciar(); },        [&] { ImportarIBPT(TCaminhoIBPT::PeloMenu); },
        [&] { Produtos(); },         [&] { CartaoEQuedaDeEnergia(); }, [&] { VoltaDepoisDaQueda(); },
    };
    try {
        for (const auto& etapa : etapas) {
            etapa();
            if (HasFailure()) return;
        }
    } catch (const TJornada::TParada&) {
        return;
    }
    // The dead run's credit card (NSU 1001) undone through the library as a
    // power failure, its saved answer gone; nothing else is left pending.
    const QString registro = LerTexto(NaPasta("pgweb-registro.txt"));
    EXPECT_TRUE(registro.contains(QRegularExpression("^conf 536881 501001 \\S* 1001 ", QRegularExpression::MultilineOption)))
        << registro.toStdString();
    EXPECT_TRUE(registro.contains("\nend\n")) << registro.toStdString();
    EXPECT_TRUE(RespostasGuardadas().isEmpty());
    // Charged again: the credit card and the debit card, both confirmed.
    EXPECT_EQ(tef->Recebidos().filter("confirmar "), (QStringList{"confirmar 1002 PWCNF_CNF_AUTO", "confirmar 1003 PWCNF_CNF_AUTO"}));
    EXPECT_EQ(Valor("select list(ID_FORMA || ':' || VALOR || ':' || trim(NSU) || ':' || FEZ_TEF, ' ') from (select * from VENDAS_FPG "
                    "where VALOR > 0 order by ID_FORMA)"),
              "3:1.00:1002:S 7:1.50:1003:S");
}
