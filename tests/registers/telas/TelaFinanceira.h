#pragma once
// The fixture of the finance screens' tests: a migrated database with a
// company, the dialogs answered by script and written down, and the program's
// registry with this subsystem's screens.
#include "core/DadosDeTeste.h"
#include "core/dialogs/Dialogo.h"
#include "registers/telas/RegistroCadastros.h"
#include "ui/shell/RegistroShell.h"

#include <QStringList>
#include <gtest/gtest.h>

class TelaFinanceira : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, FANTASIA) values (1, 'LOJA LTDA', 'LOJA')"));
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            const int botao = respostas.isEmpty() ? (p.botoes.size() > 1 ? 1 : 0) : respostas.takeFirst();
            return TRespostaDialogo{botao, textos.isEmpty() ? QString() : textos.takeFirst()};
        });
        RegistrarTelasCadastros(registro);
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        TesteComDados::TearDown();
    }
    // The screen of a menu item, made the way the main window makes it.
    template <class T>
    T* Abrir(const QString& item) {
        const TTelaRegistrada* t = registro.Achar(item);
        if (!t) return nullptr;
        return qobject_cast<T*>(t->fabrica(TContextoTela{*dados, t->permissao.isEmpty() ? item : t->permissao, nullptr}));
    }
    // The logged user's rights on a screen (its permission key and form).
    void Direitos(const QString& tela, const char* incluir, const char* editar, const char* excluir) {
        Sql(QStringLiteral("update or insert into USUARIOS (CODIGO, LOGIN, ATIVO, SUPERVISOR) values (1, 'CAIXA', 'S', 'N') "
                           "matching (CODIGO)"));
        Sql(QStringLiteral("insert into TELAS (CODIGO, TELA) select coalesce(max(CODIGO), 0) + 1, '%1' from TELAS "
                           "where not exists (select 1 from TELAS where TELA = '%1')").arg(tela));
        Sql(QStringLiteral("delete from PEMISSOES where FKUSUARIO = 1 and FKTELA in (select CODIGO from TELAS where TELA = '%1')")
                .arg(tela));
        Sql(QStringLiteral("insert into PEMISSOES (FKUSUARIO, FKTELA, VISUALIZAR, INCLUIR, EDITAR, EXCLUIR) "
                           "select 1, CODIGO, 'S', '%2', '%3', '%4' from TELAS where TELA = '%1'")
                .arg(tela, QLatin1String(incluir), QLatin1String(editar), QLatin1String(excluir)));
    }
    TRegistroShell registro;
    QStringList dialogos;
    QList<int> respostas;  // buttons to press, in order (then: the last button)
    QStringList textos;
};
