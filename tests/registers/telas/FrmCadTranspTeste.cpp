// The carrier editor's drivers: corrected by typing over their name and CPF
// in the grid, each cell saved with the rules' checks.
#include "core/DadosDeTeste.h"
#include "core/dialogs/Dialogo.h"
#include "registers/Transportadoras.h"
#include "registers/telas/FrmTransportadora.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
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

// The down arrow on the last row opens an empty row; the new driver is saved
// once its name and CPF are both typed, a bad CPF refused with the row kept.
TEST_F(EditorTransportadora, SetaParaBaixoNaUltimaLinhaAbreUmMotoristaNovo) {
    TfrmCadTransp w(*dados, transportadora);
    w.show();
    TModeloConsulta* m = w.Motoristas();
    ASSERT_EQ(m->rowCount(), 1);
    w.gradeMotoristas->setFocus();
    w.gradeMotoristas->setCurrentIndex(m->index(0, 1));
    QTest::keyClick(w.gradeMotoristas, Qt::Key_Down);
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(w.gradeMotoristas->currentIndex(), m->index(1, 1));
    EXPECT_TRUE(w.gradeMotoristas->Editando());
    // Typed into the open cell, the name alone waits for the CPF.
    auto* editor = w.gradeMotoristas->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("maria"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from TRANSPORTADORA_MOTORISTA")), "1");
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
    // A second arrow on the waiting row opens nothing more.
    w.gradeMotoristas->setCurrentIndex(m->index(1, 1));
    QTest::keyClick(w.gradeMotoristas, Qt::Key_Down);
    EXPECT_EQ(m->rowCount(), 2);
    const struct {
        const char* cpf;
        const char* gravados;
        const char* recusa;
    } casos[] = {
        {"123.456.789-00", "JOAO|52998224725", "Falta preencher / Digite um CPF válido do motorista."},
        {"111.444.777-35", "JOAO|52998224725 MARIA|11144477735", ""},
    };
    for (const auto& c : casos) {
        dialogos.clear();
        ASSERT_TRUE(m->setData(m->index(1, 2), QString::fromUtf8(c.cpf)));
        QApplication::processEvents();
        EXPECT_EQ(Texto(QStringLiteral("select list(NOME || '|' || CPF, ' ') from (select NOME, CPF from "
                                       "TRANSPORTADORA_MOTORISTA order by CODIGO)")).toStdString(),
                  c.gravados);
        EXPECT_EQ(dialogos.join('\n').toStdString(), c.recusa) << c.cpf;
        EXPECT_EQ(m->Valor(1, 1).toString().toUpper(), QStringLiteral("MARIA")) << c.cpf;
    }
    // Shown again as stored, with its own number.
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_GT(m->Valor(1, 0).toInt(), m->Valor(0, 0).toInt());
    // Up and down elsewhere only move.
    w.gradeMotoristas->setCurrentIndex(m->index(0, 1));
    QTest::keyClick(w.gradeMotoristas, Qt::Key_Down);
    EXPECT_EQ(m->rowCount(), 2);
    EXPECT_EQ(w.gradeMotoristas->currentIndex().row(), 1);
}

// A new carrier is saved before its first driver's row opens; one that
// cannot be saved opens no row.
TEST_F(EditorTransportadora, LinhaDeMotoristaNumaTransportadoraNovaGravaATransportadoraAntes) {
    TfrmCadTransp w(*dados, 0);
    w.show();
    QTest::keyClick(w.gradeMotoristas, Qt::Key_Down);
    EXPECT_EQ(w.Motoristas()->rowCount(), 0);  // no name: refused, nothing opened
    EXPECT_FALSE(dialogos.isEmpty());
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from TRANSPORTADORA")), "1");
    w.findChild<QComboBox*>(QStringLiteral("cbPessoa"))->setCurrentText(QString::fromUtf8("FÍSICA"));
    w.findChild<QLineEdit*>(QStringLiteral("edCnpj"))->setText(QStringLiteral("529.982.247-25"));
    for (const char* campo : {"edNome", "edEndereco", "edBairro"})
        w.findChild<QLineEdit*>(QLatin1String(campo))->setText(QStringLiteral("transporte lima"));
    dialogos.clear();
    QTest::keyClick(w.gradeMotoristas, Qt::Key_Down);
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
    EXPECT_EQ(w.Motoristas()->rowCount(), 1);
    EXPECT_GT(w.Transportadora().Codigo, transportadora);
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from TRANSPORTADORA")), "2");
}
