#include "sales/telas/ListaDeClientes.h"

#include "sales/telas/PecasDasTelasVendas.h"

TListaDeClientes::TListaDeClientes(TDados& dados, QLineEdit* campo, QWidget* janela, int altura)
    : TListaDeClientesBS(
          campo, janela,
          [&dados](const QString& nome) {
              QList<TClienteDaListaBS> r;
              PecasVendas::Tentar([&] {
                  for (const PedidoVenda::TClienteAchado& c : PedidoVenda::ClientesDoNome(dados, nome)) r << TClienteDaListaBS{c.Codigo, c.Razao, c.Cnpj};
              });
              return r;
          },
          altura) {}

std::optional<PedidoVenda::TClienteAchado> TListaDeClientes::Escolhido() const {
    const auto c = TListaDeClientesBS::Escolhido();
    if (!c) return std::nullopt;
    return PedidoVenda::TClienteAchado{c->Codigo, c->Razao, c->Cnpj};
}
