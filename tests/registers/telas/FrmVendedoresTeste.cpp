// The salespeople and delivery people registers through their windows.
#include "TelaFinanceira.h"

#include "core/data/ItensMenu.h"
#include "registers/telas/FrmVendedores.h"
#include "ui/grid/ModeloConsulta.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {
// The rows differ in what the tests look at: ANA is active in company 1, BRUNO has no ATIVO value,
// CARLA belongs to company 2 and DIEGO has no company at all.
class Vendedores : public TelaFinanceira {
protected:
    void SetUp() override {
        TelaFinanceira::SetUp();
        dados->eSupervisor = true;
        for (const char* sql : {"insert into VENDEDORES (CODIGO, NOME, EMPRESA, ATIVO) values (1, 'ANA', 1, 'S')",
                                "insert into VENDEDORES (CODIGO, NOME, EMPRESA) values (2, 'BRUNO', 1)",
                                "insert into VENDEDORES (CODIGO, NOME, EMPRESA, ATIVO) values (3, 'CARLA', 2, 'S')",
                                "insert into ENTREGADOR (CODIGO, NOME) values (1, 'DIEGO')"})
            Sql(QLatin1String(sql));
    }
    // Names in row order, trimmed, so the result shows both the filter and the sorting.
    static QString Nomes(TModeloConsulta* m) {
        QStringList n;
        for (int l = 0; l < m->rowCount(); ++l) n << m->Valor(l, 1).toString().trimmed();
        return n.join(',');
    }
};

TEST_F(Vendedores, SoDaEmpresaENomeDuasVezesDecresce) {
    // Held by the test itself, so the window is gone before TearDown closes what it uses.
    std::unique_ptr<TfrmVendedor> t(Abrir<TfrmVendedor>(ItemMenu::MnVendedores));
    ASSERT_TRUE(t);
    t->show();
    EXPECT_EQ(Nomes(t->Modelo()), QStringLiteral("ANA,BRUNO"));
    EXPECT_EQ(t->Modelo()->Valor(1, 2).toString(), QStringLiteral("S"));  // an empty ATIVO reads as active
    // The first choice sorts by name upwards and the second turns it round.
    t->EscolherColuna(1);
    t->EscolherColuna(1);
    EXPECT_EQ(Nomes(t->Modelo()), QStringLiteral("BRUNO,ANA"));
    // A new salesperson: the name is required, then saved in this company.
    t->Novo();
    t->Gravar();
    EXPECT_EQ(dialogos.last(), QStringLiteral("Falta preencher / Digite o Nome!"));
    t->edNome->setText(QStringLiteral("ELIS"));
    // Typed with a decimal comma and without the second place, stored as 2.50.
    t->edCma->setText(QStringLiteral("2,5"));
    t->Gravar();
    EXPECT_EQ(Texto(QStringLiteral("select NOME || '|' || EMPRESA || '|' || ATIVO || '|' || CMA from VENDEDORES where NOME = 'ELIS'")),
              QStringLiteral("ELIS|1|S|2.50"));
}

TEST_F(Vendedores, EntregadorDeTodasAsEmpresasENomeObrigatorio) {
    // Changed before the window opens. DIEGO is still listed, so the current company does not
    // filter this register.
    dados->idEmpresa = 2;
    std::unique_ptr<TfrmEntregador> t(Abrir<TfrmEntregador>(ItemMenu::MnEntregador));
    ASSERT_TRUE(t);
    t->show();
    EXPECT_EQ(Nomes(t->Modelo()), QStringLiteral("DIEGO"));
    t->Novo();
    // Spaces alone count as an empty name, and the count below shows that no row was added.
    t->edNome->setText(QStringLiteral("  "));
    t->Gravar();
    EXPECT_EQ(dialogos.last(), QStringLiteral("Falta preencher / Digite o Nome!"));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from ENTREGADOR")).toInt(), 1);
}
}  // namespace
