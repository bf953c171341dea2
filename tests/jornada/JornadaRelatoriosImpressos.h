#pragma once
// What the printed-report journeys share: the month's movement of the shop,
// and a dialog printed from the menu into the report window.
#include "jornada/LojaDaJornada.h"

#include <QDirIterator>

class JornadaImpressos : public Jornada {
protected:
    QString Hoje() const { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
    // A customer, a product, two finished sales of today (one with the
    // customer), their NFC-e, a cash-book entry and a receivable.
    void MovimentoDoMes() {
        const QString hoje = Hoje();
        Sql("UPDATE OR INSERT INTO GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) VALUES (1, 1, 'GERAL', 'S') MATCHING (EMPRESA, CODIGO)");
        Sql("INSERT INTO PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, CEP, "
            "DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) VALUES (1, 905, 'FISICA', '1', '', 'MARIA DA JORNADA', 'MARIA', 'R', "
            "'1', 'B', 1, 'M', 'PA', '1', '2020-01-01', 'S', 'N', 'N', 'N', 'N', 'N', 'S')");
        Sql("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, PR_CUSTO, PR_VENDA, QTD_ATUAL, ATIVO) "
            "VALUES (901, 1, 'CAFE 500G', 1, 'UN', '2020-01-01', 8, 15, 12, 'S')");
        for (int i = 1; i <= 2; ++i) {
            Sql(QStringLiteral("INSERT INTO VENDAS_MASTER (CODIGO, DATA_EMISSAO, DATA_SAIDA, HORA, TOTAL, SUBTOTAL, DESCONTO, SITUACAO, "
                               "FKEMPRESA, ID_CLIENTE) VALUES (%1, '%2', '%2', '10:00:00', %3, %3, 0, 'F', 1, %4)")
                    .arg(900 + i).arg(hoje).arg(15 * i).arg(i == 1 ? QStringLiteral("905") : QStringLiteral("NULL")));
            Sql(QStringLiteral("INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, VALOR_ITEM, TOTAL, PR_CUSTO, "
                               "SITUACAO) VALUES (%1, %1, 1, 901, %2, 15, %3, %3, 8, 'F')")
                    .arg(900 + i).arg(i).arg(15 * i));
            Sql(QStringLiteral("INSERT INTO NFCE_MASTER (CODIGO, NUMERO, SERIE, MODELO, CHAVE, FKEMPRESA, DATA_EMISSAO, TOTAL, SITUACAO) "
                               "VALUES (%1, %2, '1', '65', '1526010000000000000065001000000%2', 1, '%3', %4, 'T')")
                    .arg(900 + i).arg(7700 + i).arg(hoje).arg(15 * i));
        }
        Sql("INSERT INTO CONTAS (CODIGO, DESCRICAO, TIPO) VALUES (905, 'COFRE DA JORNADA', 'X')");
        Sql(QStringLiteral("INSERT INTO CAIXA (CODIGO, EMISSAO, FKCONTA, HISTORICO, ENTRADA, SAIDA, EMPRESA) "
                           "VALUES (905, '%1', 905, 'SUPRIMENTO DA JORNADA', 100, 0, 1)").arg(hoje));
    }
    // The newest report file the program wrote.
    QString UltimoRelatorio() {
        QString caminho;
        QDateTime quando;
        for (QDirIterator it(NaPasta("Relatorio/html"), {QStringLiteral("*.html")}, QDir::Files); it.hasNext();) {
            it.next();
            if (!quando.isValid() || it.fileInfo().lastModified() >= quando) {
                quando = it.fileInfo().lastModified();
                caminho = it.filePath();
            }
        }
        return caminho.isEmpty() ? QString() : LerTexto(caminho);
    }
    // A dialog from the menu, F4, the report's window, then back to the main window.
    // `naJanela` runs while the report's window is up.
    void ImprimirDoMenu(const QStringList& menu, const QString& janela, const std::function<void()>& preencher,
                        const QString& foto, const QStringList& esperado, const std::function<void()>& naJanela = {}) {
        jornada->Menu(menu);
        ASSERT_TRUE(jornada->EsperarJanela(janela));
        if (preencher) preencher();
        jornada->Foto(foto);
        jornada->Tecla("F4");
        ASSERT_TRUE(jornada->EsperarJanela("TfrmVisualizadorHtml"));
        jornada->Esperar("a pagina do relatorio pintada", [&] { return PaginaPintada(); }, 60000);
        jornada->Foto(foto + "-relatorio");
        const QString html = UltimoRelatorio();
        for (const QString& t : esperado) EXPECT_TRUE(html.contains(t)) << foto.toStdString() << ": " << t.toStdString();
        if (naJanela) naJanela();
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela(janela));
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
    }
    void Etapas(const std::vector<std::function<void()>>& etapas) {
        try {
            for (const auto& etapa : etapas) {
                etapa();
                if (HasFailure()) return;
            }
        } catch (const TJornada::TParada&) {
        }
    }
};
