// The carrier editor's drivers: corrected by typing over their name and CPF
// in the grid, each cell saved with the rules' checks.
#include "core/DadosDeTeste.h"
#include "core/dialogs/Dialogo.h"
#include "registers/Transportadoras.h"
#include "registers/telas/FrmTransportadora.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
class EditorTransportadora : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, UF, ID_CIDADE, CIDADE) values (1, 'LOJA', 'PA', 1505502, 'PARAUAPEBAS')"));
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + " / " + p.mensagem;
            return TRespostaDialogo{p.padrao, {}};
        });
        TTransportadora t = NovaTransportadora(*dados);
        t.Pessoa = QString::fromUtf8("JURÍDICA");
        t.Cnpj = QStringLiteral("11.222.333/0001-81");
        t.Nome = QStringLiteral("rapido norte");
        t.Endereco = QStringLiteral("rua a");
        t.Bairro = QStringLiteral("centro");
        ASSERT_TRUE(GravarTransportadora(*dados, t).Vazia());
        transportadora = t.Codigo;
        TMotorista m{0, QStringLiteral("joao"), QStringLiteral("529.982.247-25")};
        ASSERT_TRUE(GravarMotorista(*dados, transportadora, m).Vazia());
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        TesteComDados::TearDown();
    }
    QString Motorista() { return Texto(QStringLiteral("select NOME || '|' || CPF from TRANSPORTADORA_MOTORISTA")); }
    QStringList dialogos;
    int transportadora = 0;
};
}  // namespace

TEST_F(EditorTransportadora, MotoristaCorrigidoNaGrade) {
    TfrmCadTransp w(*dados, transportadora);
    w.show();
    TModeloConsulta* m = w.Motoristas();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_TRUE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    const struct {
        int coluna;
        const char* digitado;
        const char* gravado;
        const char* recusa;
    } casos[] = {
        {1, "joao da silva", "JOAO DA SILVA|52998224725", ""},
        {2, "111.444.777-35", "JOAO DA SILVA|11144477735", ""},
        {2, "123.456.789-00", "JOAO DA SILVA|11144477735", "Falta preencher / Digite um CPF válido do motorista."},
        {1, " ", "JOAO DA SILVA|11144477735", "Falta preencher / Digite o nome do motorista."},
    };
    for (const auto& c : casos) {
        dialogos.clear();
        ASSERT_TRUE(m->setData(m->index(0, c.coluna), QString::fromUtf8(c.digitado)));
        QApplication::processEvents();
        EXPECT_EQ(Motorista().toStdString(), c.gravado) << c.digitado;
        EXPECT_EQ(dialogos.join('\n').toStdString(), c.recusa) << c.digitado;
        // The grid shows what is stored, a refused correction undone.
        EXPECT_EQ((m->Valor(0, 1).toString() + '|' + m->Valor(0, 2).toString()).toStdString(), c.gravado) << c.digitado;
    }
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from TRANSPORTADORA_MOTORISTA")), "1");
}
